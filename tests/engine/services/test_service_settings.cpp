#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/services/cloud_messaging.h"
#include "engine/services/web_request.h"
#include "tests/engine/services/service_fixture.h"

namespace snip::test {
namespace {

class ServiceSettingsTest : public ServiceTest {
  protected:
    void WriteSettings(const std::string& text) {
        std::filesystem::create_directories(dataDir);
        std::ofstream(dataDir / "services.json") << text;
        ServiceSettings::Load();
    }
};

TEST_F(ServiceSettingsTest, AFileTheJsonLibraryCannotTakeGivesTheDefaults) {
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    const std::string files[] = {
        // A range error, not a syntax error: it once ended the game at every start.
        R"({"messaging": {"token": "tok-secret"}, "web_request": {"timeout_seconds": 1e400}})",
        // Copying or printing a value this deep recursed once per level.
        R"({"messaging": {"token": "tok-secret", "messages": [{"title": "x", "data": {"k": )" + deep +
            "}}]}}",
        R"({"messaging": {"token": "tok-secret")",
    };
    for (const std::string& text : files) {
        SCOPED_TRACE(text.substr(0, 60));
        log.Clear();
        WriteSettings(text);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "do not parse")) << log.Text();
        EXPECT_EQ(log.Text().find("tok-secret"), std::string::npos) << "the file's text is never quoted";
        EXPECT_TRUE(ServiceSettings::Section("messaging").empty());
        EXPECT_DOUBLE_EQ(WebRequestOptions::FromSettings().timeoutSeconds, 10.0);

        // The messaging stand-in starts with no scripted message and no token.
        auto& messaging = world->GetSystem<CloudMessaging>();
        messaging.Initialize();
        AdvanceSeconds(0.5);
        EXPECT_TRUE(messaging.Received().empty());
        EXPECT_FALSE(messaging.TokenDelivered());
        world = std::make_unique<World>();
    }
}

TEST_F(ServiceSettingsTest, NumbersOutsideTheirRangeGiveTheDefaultWithOneWarning) {
    WriteSettings(R"({"web_request": {"timeout_seconds": 1e300, "max_body_bytes": 1e300},
                      "s": {"whole": 3.0, "fraction": 2.5, "huge": 1e300, "text": "tok-secret", "low": -1}})");
    // A web time-out of 1e300 seconds once became 1 ms on its way to curl.
    const WebRequestOptions options = WebRequestOptions::FromSettings();
    EXPECT_DOUBLE_EQ(options.timeoutSeconds, 10.0);
    EXPECT_EQ(options.maxBodyBytes, size_t{1} << 20);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "web_request.timeout_seconds is 1e+300, not a number in 0.001..86400; using 10"))
        << log.Text();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "web_request.max_body_bytes"));
    WebRequestOptions::FromSettings();
    EXPECT_EQ(log.Count("web_request.timeout_seconds"), 1) << "settings are read at every call; one warning";

    // Get takes a number only when it fits the type, never by a cast out of range.
    EXPECT_EQ(ServiceSettings::Get<int32_t>("s", "whole", 9), 3);
    EXPECT_EQ(ServiceSettings::Get<int32_t>("s", "fraction", 9), 9);
    EXPECT_EQ(ServiceSettings::Get<int64_t>("s", "huge", 9), 9);
    EXPECT_EQ(ServiceSettings::Get<float>("s", "huge", 9.0f), 9.0f);
    EXPECT_EQ(ServiceSettings::Get<uint32_t>("s", "low", 9u), 9u);
    EXPECT_DOUBLE_EQ(ServiceSettings::Get<double>("s", "huge", 9.0), 1e300);
    EXPECT_EQ(ServiceSettings::Number<int32_t>("s", "text", 4, 0, 10), 4);
    EXPECT_EQ(log.Text().find("tok-secret"), std::string::npos) << "a text in a number's place is not shown";
}

}  // namespace
}  // namespace snip::test
