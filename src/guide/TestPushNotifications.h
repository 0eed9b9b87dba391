#pragma once
// Registers the device for push notifications and reports the registration id
// to the content server. Construction does the whole registration; afterwards
// the object only keeps its subscription to the push extension, so its owner
// holds it for the run and nothing calls it. A device without push support
// registers nothing and reports nothing. Needs the Env to outlive it.
#include <string>

#include "guide/Settings.h"
#include "platform/Env.h"
#include "platform/events/Subscription.h"

namespace guide {

class TestPushNotifications {
 public:
  // Uses the installed Env and the settings of the build.
  TestPushNotifications();
  TestPushNotifications(platform::Env& env, const Settings& settings);
  TestPushNotifications(const TestPushNotifications&) = delete;
  TestPushNotifications& operator=(const TestPushNotifications&) = delete;

  // The sender number of the guide's push-messaging project.
  const std::string GCM_SENDER_ID;

 private:
  void report(const std::string& registrationId);

  platform::HttpClient& http_;
  const std::string reportUrl_;  // up to and including "regId="
  platform::Subscription subscription_;
};

}  // namespace guide
