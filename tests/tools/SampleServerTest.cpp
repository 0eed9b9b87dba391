// velmora-sample-server, run as a child process over the sample site.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "ChildProcess.h"
#include "TempFolder.h"

namespace {

const std::string kSite = std::string(VELMORA_DATA_DIR) + "/sample-site";
const std::string kPushPath = "/push/wp-content/themes/push/includes/gcm/register.php";

class SampleServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<ChildProcess>(std::vector<std::string>{
        VELMORA_SAMPLE_SERVER, "--port", "0", "--root", kSite, "--log", (folder_ / "push.log").string()});
    auto line = server_->readLine(std::chrono::seconds(10));
    ASSERT_TRUE(line) << server_->readError();
    const std::string prefix = "listening on 127.0.0.1:";
    ASSERT_EQ(line->rfind(prefix, 0), 0u) << *line;
    port_ = std::stoi(line->substr(prefix.size()));
    client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
    client_->set_url_encode(false);
  }

  void TearDown() override {
    if (!server_) return;
    server_->signal(SIGTERM);
    EXPECT_EQ(server_->wait(), 0);
  }

  httplib::Result get(const std::string& target) { return client_->Get(target.c_str()); }

  nlohmann::json getJson(const std::string& target) {
    auto res = get(target);
    if (!res || res->status != 200) return nullptr;
    return nlohmann::json::parse(res->body, nullptr, false);
  }

  TempFolder folder_;
  std::unique_ptr<ChildProcess> server_;
  std::unique_ptr<httplib::Client> client_;
  int port_ = 0;
};

TEST_F(SampleServerTest, ServesTheSiteFilesWithTheirTypes) {
  struct Case {
    std::string target;
    int status;
    std::string type;
    std::string file;  // under the site's root
  };
  const Case cases[] = {
      {"/config/?json=get_page&id=4", 200, "application/json", "config/index.json"},
      {"/appsync/events.json", 200, "application/json", "appsync/events.json"},
      {"/appsync/deals-updates.php", 200, "application/json", "appsync/deals-updates.php"},
      {"/app/pages/zorvex.html", 200, "text/html", "app/pages/zorvex.html"},
      {"/images/tile1.png", 200, "image/png", "images/tile1.png"},
      {"/images/listings/business/1001.jpg", 200, "image/jpeg", "images/listings/business/1001.jpg"},
      {"/appsync/toursaudio/0236Treme_01.mp3?x=1", 200, "audio/mpeg", "appsync/toursaudio/0236Treme_01.mp3"},
      {"/app/pages/", 404, "", ""},  // a folder without an index
      {"/config", 404, "", ""},      // a folder named without its slash
      {"/appsync/nothing.json", 404, "", ""},
  };
  for (const auto& c : cases) {
    auto res = get(c.target);
    ASSERT_TRUE(res) << c.target;
    EXPECT_EQ(res->status, c.status) << c.target;
    if (c.status != 200) continue;
    EXPECT_EQ(res->get_header_value("Content-Type").rfind(c.type, 0), 0u) << c.target;
    std::ifstream file(kSite + "/" + c.file, std::ios::binary);
    std::stringstream expected;
    expected << file.rdbuf();
    EXPECT_EQ(res->body, expected.str()) << c.target;
  }
  auto config = getJson("/config/?json=get_page&id=4");
  EXPECT_TRUE(config["page"]["custom_fields"]["target_section_1"].is_array());
}

TEST_F(SampleServerTest, RefusesPathsThatLeaveTheRoot) {
  // data/ombry.sql lies beside the site's root folder.
  for (const char* target : {"/../ombry.sql", "/config/../../ombry.sql", "/%2e%2e/ombry.sql", "/%2E%2E/ombry.sql",
                             "/.%2e/ombry.sql", "/config%2f..%2f..%2fombry.sql", "/..%5combry.sql",
                             "/config\\..\\..\\ombry.sql", "//etc/passwd", "/config/%00", "/config/%zz",
                             "/./config/", "ombry.sql"}) {
    auto res = get(target);
    ASSERT_TRUE(res) << target;
    EXPECT_TRUE(res->status == 400 || res->status == 404) << target << " gave " << res->status;
    EXPECT_EQ(res->body.find("INSERT INTO"), std::string::npos) << target;
  }
}

TEST_F(SampleServerTest, ShortensEachLongUrlToTheSameLink) {
  // The guide escapes the long URL: ":" "?" "=" as %XX, characters above 255 as %uXXXX.
  auto answer = getJson("/shorten?version=2.0.1&longUrl=http%3A//www.zanish.example/menu%3Fday%3D1%u2014&"
                        "login=velmoraguide&apiKey=R_key&format=json");
  ASSERT_TRUE(answer.is_object());
  EXPECT_EQ(answer["statusCode"], "OK");
  EXPECT_EQ(answer["errorCode"], 0);
  const std::string longUrl = "http://www.zanish.example/menu?day=1\u2014";
  ASSERT_TRUE(answer["results"].contains(longUrl)) << answer.dump();
  const auto& entry = answer["results"][longUrl];
  std::string shortUrl = entry["shortUrl"];
  EXPECT_EQ(shortUrl, "http://vel.mo/" + entry["hash"].get<std::string>());
  EXPECT_TRUE(entry.contains("userHash"));

  auto again = getJson("/shorten?version=2.0.1&longUrl=http%3A//www.zanish.example/menu%3Fday%3D1%u2014&"
                       "login=velmoraguide&apiKey=R_key&format=json");
  EXPECT_EQ(again["results"][longUrl]["shortUrl"], shortUrl);
  auto other = getJson("/shorten?version=2.0.1&longUrl=http%3A//www.other.example&login=l&apiKey=k&format=json");
  EXPECT_NE(other["results"]["http://www.other.example"]["shortUrl"], shortUrl);

  // Characters 128 to 255 come as one %XX each.
  auto latin1 = getJson("/shorten?version=2.0.1&longUrl=http%3A//www.caf%E9.example&login=l&apiKey=k&format=json");
  EXPECT_TRUE(latin1["results"].contains("http://www.caf\u00e9.example")) << latin1.dump();

  auto missing = getJson("/shorten?version=2.0.1&login=velmoraguide&apiKey=R_key&format=json");
  EXPECT_EQ(missing["statusCode"], "ERROR");
  EXPECT_TRUE(missing["results"].empty());
}

TEST_F(SampleServerTest, RecordsPushRegistrationReports) {
  for (const char* id : {"APA91-first_id", "APA91%3Asecond"}) {
    auto res = get(kPushPath + "?regId=" + id);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
  }
  for (const char* bad : {"", "?regId=", "?regId=a%0Ab", "?other=1"}) {
    auto res = get(kPushPath + bad);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 400) << bad;
  }
  auto log = get("/push-log");
  ASSERT_TRUE(log);
  EXPECT_EQ(log->body, "APA91-first_id\nAPA91:second\n");
  std::ifstream file(folder_ / "push.log");
  std::stringstream text;
  text << file.rdbuf();
  EXPECT_EQ(text.str(), "APA91-first_id\nAPA91:second\n");
}

TEST_F(SampleServerTest, StopsCleanlyOnInterrupt) {
  server_->signal(SIGINT);
  EXPECT_EQ(server_->wait(), 0);
  server_.reset();
}

TEST(SampleServerArgumentsTest, RefusesMissingOrBadArguments) {
  TempFolder folder;
  for (const auto& args : std::vector<std::vector<std::string>>{
           {VELMORA_SAMPLE_SERVER},
           {VELMORA_SAMPLE_SERVER, "--port", "0"},
           {VELMORA_SAMPLE_SERVER, "--port", "x", "--root", kSite},
           {VELMORA_SAMPLE_SERVER, "--port", "0", "--root", (folder / "absent").string()},
       }) {
    EXPECT_EQ(ChildProcess::run(args).first, 2) << args.size();
  }
}

}  // namespace
