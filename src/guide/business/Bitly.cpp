#include "guide/business/Bitly.h"

#include "guide/models/LocationModel.h"
#include "platform/Env.h"
#include "platform/json/Json.h"

namespace guide {

namespace {

std::unique_ptr<Bitly>& instance() {
  static std::unique_ptr<Bitly> bitly;
  return bitly;
}

}  // namespace

Bitly::Bitly(SingletonEnforcer, Service service) : service_(std::move(service)) {}

Bitly::~Bitly() = default;

Bitly& Bitly::getInstance() {
  if (!instance()) instance() = std::make_unique<Bitly>(SingletonEnforcer(), Service{});
  return *instance();
}

Bitly& Bitly::install(Service service) {
  // The old client is destroyed here, so references obtained earlier must not be used afterwards.
  instance() = std::make_unique<Bitly>(SingletonEnforcer(), std::move(service));
  return *instance();
}

void Bitly::reset() { instance().reset(); }

void Bitly::shortenUrl(const std::string& longUrl) {
  using platform::HttpClient;
  longUrl_ = longUrl;
  escapedLongUrl_ = HttpClient::urlEncode(longUrl, "/");
  const std::string address =
      service_.address ? *service_.address : LocationModel::getInstance().settings().shortenerUrl;
  const std::string request = address + "/shorten?version=2.0.1&longUrl=" + escapedLongUrl_ +
                              "&login=" + HttpClient::urlEncode(login_) + "&apiKey=" + HttpClient::urlEncode(apiKey_);
  const platform::HttpOptions options =
      service_.options ? *service_.options : LocationModel::getInstance().settings().pageRequest();
  HttpClient& http = service_.http ? *service_.http : platform::Env::current().http();
  // Assigning drops the request in flight: its answer is never handled.
  request_ = http.getText(request, options, [this](platform::HttpTextResult result) { answered(result); });
}

void Bitly::answered(const platform::HttpTextResult& result) {
  if (!result.ok) return;
  const platform::JsonResult json = platform::parseJson(result.body);
  // These references point into json, which therefore has to live until the link has been copied.
  const platform::RecordPtr& answer = json.value.asRecord();
  if (!json.ok || !answer || answer->get("statusCode").asText() != "OK") return;
  const platform::RecordPtr& results = answer->get("results").asRecord();
  const platform::Value* entry = results ? results->find(longUrl_) : nullptr;
  const platform::Value* link = entry && entry->isRecord() ? entry->asRecord()->find("shortUrl") : nullptr;
  if (!link || !link->isText() || link->asText().empty()) return;
  // Stored before the event is sent, so a listener can read shortUrl() at once.
  shortUrl_ = link->asText();
  dispatchEvent(platform::Event(COMPLETE));
}

}  // namespace guide
