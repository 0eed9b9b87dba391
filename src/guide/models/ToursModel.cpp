/*
 * Loads the tours file into a record and answers lookups on it by tour key. The constructor parses
 * the file, fills the narration list and arms the ready timer. The selected tour key then drives
 * getSelectedTourObject(), which selectedTourStops() builds on. A missing file, key or list comes
 * out as null or an empty vector.
 */
#include "guide/models/ToursModel.h"

#include <cstdio>
#include <initializer_list>
#include <utility>

#include "guide/events/ToursReadyEvent.h"
#include "platform/json/Json.h"

namespace guide {

namespace {

using platform::Record;
using platform::RecordPtr;
using platform::Value;
using platform::ValueList;

constexpr const char* kToursFile = "tours.json";

// The single slot behind getInstance(), install() and reset(); it is empty until one of the first
// two fills it.
std::unique_ptr<ToursModel>& instance() {
  static std::unique_ptr<ToursModel> model;
  return model;
}

// prefix + each number (zero-padded to width) + suffix.
RecordPtr audioRecord(const char* id, const char* prefix, int width, std::initializer_list<int> numbers,
                      const char* suffix) {
  ValueList names;
  for (int n : numbers) {
    char digits[8];
    // Width 2 turns 7 into "07", giving "0236Treme_07.mp3"; width 3 turns 10 into "010". The
    // buffer has room for seven characters and the terminator.
    std::snprintf(digits, sizeof digits, "%0*d", width, n);
    names.emplace_back(std::string(prefix) + digits + suffix);
  }
  return Record::make({{"id", id}, {"audio", Value(std::move(names))}});
}

}  // namespace

ToursModel::ToursModel(platform::Env& env) : jsonObject(Record::make()) {
  if (auto text = env.files().readApp(kToursFile)) {
    auto parsed = platform::parseJson(*text);
    if (parsed.ok && parsed.value.isRecord()) jsonObject = std::move(parsed.value);
  }

  audioFiles.replaceAll({
      audioRecord("treme", "0236Treme_", 2, {1, 2, 3, 4, 5, 6, 7, 8, 9}, ".mp3"),
      audioRecord("riverfront", "0326RiverfrontFinal_", 3, {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15}, ".mp3"),
      audioRecord("canal", "Canal-6-", 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, ".mp3"),
      audioRecord("lgbt", "LGBT-6-", 1, {1, 2, 3, 4, 5, 6, 7, 8}, ".mp3"),
      audioRecord("citypark", "CP-", 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, "-1218.mp3"),
  });

  // Sent from the loop because no listener can be attached while the constructor runs. The flag is
  // set first, so a listener that asks readySent() already gets true.
  readyTimer_ = env.loop().after(1, [this] {
    readySent_ = true;
    dispatchEvent(ToursReadyEvent(ToursReadyEvent::READY));
  });
}

ToursModel::~ToursModel() = default;

ToursModel& ToursModel::getInstance() {
  auto& model = instance();
  // A model put in place by install() is found here, and Env::current() is then not consulted.
  if (!model) model = std::make_unique<ToursModel>(platform::Env::current());
  return *model;
}

void ToursModel::install(std::unique_ptr<ToursModel> model) { instance() = std::move(model); }

// References obtained earlier from getInstance() dangle after this.
void ToursModel::reset() { instance().reset(); }

RecordPtr ToursModel::getSelectedTourObject() const { return selectedTour ? tourObject(*selectedTour) : nullptr; }

RecordPtr ToursModel::tourObject(const std::string& key) const {
  if (!jsonObject.isRecord()) return nullptr;
  const auto& tours = jsonObject.asRecord()->get("tours");
  return tours.isRecord() ? tours.asRecord()->get(key).asRecord() : nullptr;
}

// Skipped entries close up: a list of stop, number, stop yields indexes 0 and 1, so positions can
// differ from those in the file.
std::vector<RecordPtr> ToursModel::selectedTourStops() const {
  std::vector<RecordPtr> stops;
  auto tour = getSelectedTourObject();
  if (!tour) return stops;
  if (const auto& list = tour->get("stops").asList())
    for (const auto& stop : *list)
      if (stop.isRecord()) stops.push_back(stop.asRecord());
  return stops;
}

RecordPtr ToursModel::audioFilesOf(const std::string& tourKey) const {
  for (const auto& record : audioFiles)
    if (record->get("id").asText() == tourKey) return record;
  return nullptr;
}

}  // namespace guide
