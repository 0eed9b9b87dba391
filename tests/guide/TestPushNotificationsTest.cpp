/*
 * Checks that building a TestPushNotifications registers the device for push and reports the
 * registration id it receives to the content server as a GET request. A local HTTP server plays
 * the content server and keeps what arrives, while the fixture's device plays the push service.
 * Each test sets up the device first, then builds the object and runs the loop until idle, because
 * the report goes out while the loop runs. Only then are the recorded requests compared.
 */
#include "guide/TestPushNotifications.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "support/GuideFixture.h"
#include "support/TestHttpServer.h"

namespace guide {
namespace {

constexpr char kReportPath[] = "/push/wp-content/themes/push/includes/gcm/register.php";

// The content server: records every registration report it receives.
class ReportServer {
 public:
  // Stores each request in two forms: the target as sent, still percent-encoded, and the regId
  // value after decoding. The lock is needed because requests are handled on another thread than
  // the test's.
  ReportServer() {
    server_.server().Get(kReportPath, [this](const httplib::Request& request, httplib::Response& response) {
      std::lock_guard lock(mutex_);
      targets_.push_back(request.target);
      ids_.push_back(request.get_param_value("regId"));
      response.set_content("ok", "text/plain");
    });
  }
  std::string baseUrl() const { return server_.baseUrl(); }
  // Returns a copy made under the lock, so the test can compare it while requests may still come
  // in.
  std::vector<std::string> targets() {
    std::lock_guard lock(mutex_);
    return targets_;
  }
  std::vector<std::string> ids() {
    std::lock_guard lock(mutex_);
    return ids_;
  }

 private:
  support::TestHttpServer server_;
  std::mutex mutex_;
  std::vector<std::string> targets_;
  std::vector<std::string> ids_;
};

class TestPushNotificationsTest : public ::testing::Test {
 protected:
  // Takes the address from the running server, so the reports of a test end up in its own
  // recorder.
  Settings settings() const {
    Settings s = support::GuideFixture::settingsFor(server.baseUrl());
    s.pushSenderId = "123456789012";
    return s;
  }
  ReportServer server;
};

TEST_F(TestPushNotificationsTest, ReportsTheRegistrationIdUrlEncoded) {
  support::GuideFixture run(false);
  // The id holds characters with a meaning in a query. Sent as it is, "&regId=forged" would be
  // read as a second parameter and "+" as a space; encoded, they become %26 and %2B, and the
  // server gets the whole id back.
  const std::string id = "APA91b:x/y+z=1 \xC3\xA9&regId=forged";
  run.device.push().makeSupported(id);

  TestPushNotifications push(run.env, settings());
  run.loop.runUntilIdle();

  EXPECT_EQ(run.device.push().registrations(), std::vector<std::string>{"123456789012"});
  EXPECT_EQ(server.targets(), std::vector<std::string>{std::string(kReportPath) +
                                                       "?regId=APA91b%3Ax%2Fy%2Bz%3D1%20%C3%A9%26regId%3Dforged"});
  EXPECT_EQ(server.ids(), std::vector<std::string>{id});
}

// makeSupported() is not called, so the device is never asked to register and no request is sent.
TEST_F(TestPushNotificationsTest, WithoutPushSupportNothingIsReported) {
  support::GuideFixture run(false);

  TestPushNotifications push(run.env, settings());
  run.loop.runUntilIdle();

  EXPECT_TRUE(run.device.push().registrations().empty());
  EXPECT_TRUE(server.targets().empty());
}

// Only the registration leads to a report. A message, an error and an unregistration that follow
// leave the single recorded id as it was.
TEST_F(TestPushNotificationsTest, LaterNoticesSendNothing) {
  support::GuideFixture run(false);
  run.device.push().makeSupported("device-1");
  TestPushNotifications push(run.env, settings());
  run.loop.runUntilIdle();

  run.device.push().sendNotification("{\"message\":\"hello\"}");
  run.device.push().sendError("SERVICE_NOT_AVAILABLE");
  run.device.push().sendUnregistered();
  run.loop.runUntilIdle();

  EXPECT_EQ(server.ids(), std::vector<std::string>{"device-1"});
}

TEST_F(TestPushNotificationsTest, EveryStartReportsAgain) {
  // The id is the same both times on purpose: a start reports it even if the server has already
  // had it.
  for (const char* id : {"device-1", "device-1"}) {
    support::GuideFixture run(false);
    run.device.push().makeSupported(id);
    TestPushNotifications push(run.env, settings());
    run.loop.runUntilIdle();
  }
  EXPECT_EQ(server.ids(), (std::vector<std::string>{"device-1", "device-1"}));
}

// A failed request must neither stop the loop from becoming idle nor lead to a second
// registration.
TEST_F(TestPushNotificationsTest, AnUnansweredReportIsIgnored) {
  support::GuideFixture run(false);
  run.device.push().makeSupported("device-1");
  Settings s = settings();
  s.contentServer = support::GuideFixture::settingsFor().contentServer;  // nothing listens there

  TestPushNotifications push(run.env, s);
  run.loop.runUntilIdle();

  EXPECT_EQ(run.device.push().registrations().size(), 1u);
}

}  // namespace
}  // namespace guide
