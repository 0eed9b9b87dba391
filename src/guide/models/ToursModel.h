#pragma once
// The one model of the walking tours. Built on first use: it reads "tours.json"
// from the application directory (synchronously) and, 1 ms later on the loop,
// dispatches ToursReadyEvent "ready" once. It keeps the chosen tour and stop
// that the tour screens share, the fixed narration file list of each tour, and
// the records of this run's partial narration files that every landing screen's
// downloader is given.
//
// Records are keyed by the tours file's own keys:
//   TourRecord      title, subtitle, duration, length, menu_image, route (list of
//                   records with lat, lng), intro_text, disclaimer, intro_image, stops
//   TourStopRecord  id, title, address, lat, lng, text, audio (file name without
//                   ".mp3"), images (list of TourImageRecord)
//   TourImageRecord fullsize, thumb (both under "assets/" + tour key + "/"), caption
//   TourAudioRecord id (tour key), audio (list of bare ".mp3" file names, fetch order)
// A missing or broken tours file leaves jsonObject an empty record: no tour exists.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "guide/net/PartialRecords.h"
#include "platform/Env.h"
#include "platform/data/BindableList.h"
#include "platform/data/Record.h"
#include "platform/events/EventDispatcher.h"
#include "platform/loop/EventLoop.h"

namespace guide {

class ToursModel : public platform::EventDispatcher {
 public:
  // Reads the tours file from env's application directory and starts the 1 ms "ready" timer.
  explicit ToursModel(platform::Env& env);
  ~ToursModel() override;

  // The one model, built on the first call from Env::current().
  static ToursModel& getInstance();
  // Makes model the one getInstance() returns (tests).
  static void install(std::unique_ptr<ToursModel> model);
  // Destroys the current model (before its Env goes); the next getInstance() builds a new one.
  static void reset();

  // The TourRecord under selectedTour, or null when none is chosen or the file lacks it.
  platform::RecordPtr getSelectedTourObject() const;
  // The TourRecord under that key, or null.
  platform::RecordPtr tourObject(const std::string& key) const;
  // The chosen tour's stops (TourStopRecords, walking order); empty without a tour.
  // Entries of the file that are not records are left out.
  std::vector<platform::RecordPtr> selectedTourStops() const;
  // The TourAudioRecord of that tour key, or null.
  platform::RecordPtr audioFilesOf(const std::string& tourKey) const;
  // Whether "ready" has been sent; a listener added after that hears none.
  bool readySent() const { return readySent_; }
  PartialRecords& narrationPartials() { return narrationPartials_; }

  platform::Value jsonObject;                // the parsed tours file (a record)
  std::optional<std::string> selectedTour;   // key under "tours"; none until chosen
  std::uint32_t selectedStopID = 0;          // 0-based index into the chosen tour's stops
  platform::RecordList audioFiles;           // TourAudioRecords, one per tour

 private:
  platform::Timer readyTimer_;
  bool readySent_ = false;
  PartialRecords narrationPartials_;
};

}  // namespace guide
