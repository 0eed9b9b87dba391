#include "guide/TestPushNotifications.h"

#include "platform/device/PushExtension.h"
#include "platform/http/HttpClient.h"

namespace guide {

namespace {
const char kReportPath[] = "/push/wp-content/themes/push/includes/gcm/register.php?regId=";
}

TestPushNotifications::TestPushNotifications() : TestPushNotifications(platform::Env::current(), Settings::build()) {}

TestPushNotifications::TestPushNotifications(platform::Env& env, const Settings& settings)
    : GCM_SENDER_ID(settings.pushSenderId), http_(env.http()), reportUrl_(settings.contentServer + kReportPath) {
  platform::PushExtension& push = env.device().push();
  platform::PushExtension::Handlers handlers;
  handlers.onRegistered = [this](const std::string& id) { report(id); };
  handlers.onUnregistered = [] {};
  handlers.onNotification = [](const std::string&) {};
  handlers.onError = [](const std::string&) {};
  subscription_ = push.subscribe(std::move(handlers));

  // Unsupported: no notice will follow, so nothing needs to stay subscribed.
  if (!push.registerDevice(GCM_SENDER_ID)) subscription_.reset();
}

// The answer and any failure are of no interest; the id goes nowhere else.
void TestPushNotifications::report(const std::string& registrationId) {
  http_.getText(reportUrl_ + platform::HttpClient::urlEncode(registrationId), [](platform::HttpTextResult) {})
      .detach();
}

}  // namespace guide
