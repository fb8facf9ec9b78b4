#include "host/bundle/Bundle.h"

#include "host/SessionFile.h"
#include "host/Text.h"

#include <boost/json/object.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

using host::bundle::ArchiveFile;
using host::bundle::Bundle;
using host::bundle::Findings;
using host::bundle::makeBundle;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using namespace std::chrono;

constexpr const char* quietSession = R"({"do":"create","name":"com.norvane.vantor.presentation"}
{"n":1,"out":"log","severity":0,"function":"CreatePlugin","file":"PresentationPlugin","line":36,"message":"Creating Plugin"}
{"n":1,"out":"log","severity":2,"function":"VantorDeviceID::get","file":"VantorDeviceID","line":7,"message":"device 1234"}
{"n":1,"out":"created","object":true}
{"do":"start"}
{"n":2,"out":"notice","callbacks":"host","handle":1,"xml":"<vtguiNotice type=\"setup\"><traystate id=\"t\" value=\"Wait\"/></vtguiNotice>"}
{"n":2,"out":"log","severity":0,"function":"QuillSmlLogger_t::log_state_change","file":"QuillSmlLogger","line":25,"message":"[struct PresentationPlugin_s][transition] class Registered_s -> class Starting_s"}
{"do":"stop"}
{"n":3,"out":"log","severity":0,"function":"QuillSmlLogger_t::log_state_change","file":"QuillSmlLogger","line":25,"message":"[struct PresentationPlugin_s][transition] class Starting_s -> class Registered_s"}
)";

Findings findingsOf(const std::string& session) {
    Findings findings;
    findings.time = sys_days{2026y / November / 21} + 18h + 31min + 19s + 42ms;
    findings.system.system = "Linux 6.1";
    findings.system.environment = {{"HOME", "/home/robin"}, {"TZ", "UTC"}, {"EDITOR", "ed"}};
    findings.module = {{"module", "/opt/module.so"}, {"display_version", "1.2"}};
    findings.story = host::bundle::storyOf(host::parseSession(session, "a.jsonl"));
    findings.configuration = {{"path", "/var/lib/logconfig.json"}, {"json", "{\"global\":\"DBG_INFO\"}\n"}};
    return findings;
}

std::string fileOf(const Bundle& bundle, const std::string& name) {
    for (const ArchiveFile& file : bundle.files) {
        if (file.name == name) {
            return file.content;
        }
    }
    return "there is no " + name;
}

std::string allOf(const Bundle& bundle) {
    std::string text;
    for (const ArchiveFile& file : bundle.files) {
        text += file.content;
    }
    return text;
}

TEST(Bundle, HoldsItsFilesInOrderAndTellsOfThem) {
    const Bundle bundle = makeBundle(findingsOf(quietSession));
    std::vector<std::string> names;
    for (const ArchiveFile& file : bundle.files) {
        names.push_back(file.name);
        if (file.name != "README.txt") {
            EXPECT_THAT(bundle.files.front().content, HasSubstr("  " + file.name + " "));
        }
    }
    EXPECT_THAT(names, ElementsAre("README.txt", "versions.json", "module.json", "state.json",
                                   "notices.jsonl", "log.txt", "configuration.json", "environment.json"));
    EXPECT_EQ(bundle.summaries.size(), names.size());
    EXPECT_THAT(
        bundle.files.front().content,
        StartsWith(
            "A diagnostic bundle of the Wren Gate presentation plugin, collected 2026-11-21T18:31:19.042Z."));
    EXPECT_THAT(bundle.files.front().content, HasSubstr("come from the session file a.jsonl.\n"));
}

TEST(Bundle, TellsOfVersionsConfigurationAndEnvironment) {
    const Bundle bundle = makeBundle(findingsOf(quietSession));
    EXPECT_EQ(fileOf(bundle, "versions.json"), R"({
  "collected": "2026-11-21T18:31:19.042Z",
  "wren_host": "5.1.11.2143",
  "system": "Linux 6.1",
  "module": "1.2"
}
)");
    EXPECT_EQ(fileOf(bundle, "configuration.json"), R"({
  "path": "/var/lib/logconfig.json",
  "json": "{\"global\":\"DBG_INFO\"}\n"
}
)");
    EXPECT_EQ(fileOf(bundle, "environment.json"), R"({
  "variables": {
    "HOME": "/home/robin",
    "TZ": "UTC"
  },
  "left_out": 1
}
)") << "no home folder was known in this test";
}

TEST(Bundle, TellsOfLogAndNoticesButNotOfTheMachinesIdentity) {
    const Bundle bundle = makeBundle(findingsOf(quietSession));
    EXPECT_EQ(fileOf(bundle, "log.txt"), "T CreatePlugin PresentationPlugin:36 Creating Plugin\n"
                                         "T QuillSmlLogger_t::log_state_change QuillSmlLogger:25 [struct "
                                         "PresentationPlugin_s][transition] class "
                                         "Registered_s -> class Starting_s\n"
                                         "T QuillSmlLogger_t::log_state_change QuillSmlLogger:25 [struct "
                                         "PresentationPlugin_s][transition] class "
                                         "Starting_s -> class Registered_s\n");
    EXPECT_EQ(fileOf(bundle, "notices.jsonl"),
              R"({"n":2,"out":"notice","callbacks":"host","handle":1,"xml":"<vtguiNotice type=\"setup\">)"
              R"(<traystate id=\"t\" value=\"Wait\"/></vtguiNotice>"})"
              "\n");
}

TEST(Bundle, StateIsThatBeforeTheStop) {
    const std::string state = fileOf(makeBundle(findingsOf(quietSession)), "state.json");
    EXPECT_THAT(state, HasSubstr("\"root\": \"Starting_s\""));
    EXPECT_THAT(state, HasSubstr("\"problem\": \"\""));
}

TEST(Bundle, KeepsTheLastOfManyLines) {
    std::string session = "{\"do\":\"create\",\"name\":\"n\"}\n";
    for (int i = 1; i <= 2'001; ++i) {
        session += R"({"n":1,"out":"log","severity":1,"message":"line )" + std::to_string(i) + "\"}\n";
        if (i <= 201) {
            session += R"({"n":1,"out":"notice","xml":"<n )" + std::to_string(i) + "/>\"}\n";
        }
    }
    Findings findings = findingsOf(session);
    for (int i = 1; i <= 2'001; ++i) {
        findings.systemLog += "kept " + std::to_string(i) + "\n";
    }
    const Bundle bundle = makeBundle(std::move(findings));
    EXPECT_THAT(fileOf(bundle, "log.txt"), StartsWith("I  :0 line 2\n"));
    EXPECT_THAT(fileOf(bundle, "log.txt"), HasSubstr("line 2001\n"));
    EXPECT_THAT(fileOf(bundle, "notices.jsonl"), StartsWith(R"({"n":1,"out":"notice","xml":"<n 2/>"})"));
    EXPECT_THAT(fileOf(bundle, "notices.jsonl"), HasSubstr("<n 201/>"));
    EXPECT_THAT(fileOf(bundle, "system-log.txt"), StartsWith("kept 2\n"));
    EXPECT_THAT(fileOf(bundle, "system-log.txt"), HasSubstr("kept 2001\n"));
}

TEST(Bundle, OneRecordIsOneLineWhateverItSays) {
    Findings findings = findingsOf(R"({"do":"create","name":"com.norvane.vantor.presentation"}
{"n":1,"out":"log","severity":3,"function":"f","file":"F","line":1,"message":"first\n\u001b[2JT CreatePlugin\u2028\u202e"}
)");
    findings.systemLog = "kept\x1B[2J\r\nnext\n";
    findings.story.problem = "one\ntwo";
    const Bundle bundle = makeBundle(std::move(findings));
    EXPECT_EQ(fileOf(bundle, "log.txt"), "E f F:1 first\\n\\u001B[2JT CreatePlugin\\u2028\\u202E\n");
    EXPECT_EQ(fileOf(bundle, "system-log.txt"), "kept\\u001B[2J\nnext\n");
    EXPECT_THAT(fileOf(bundle, "README.txt"), HasSubstr("There was a problem: one\\ntwo.\n"));
}

/// Every kind of secret, wherever one may get into a bundle. What must not come out holds "planted", or a
/// spelling of it.
Findings plantedFindings() {
    const std::string hidden = host::encodeBase64(R"({"flow":"x","cookie":"planted-cookie"})");
    const std::string session =
        R"({"do":"create","name":"n"})"
        "\n"
        R"({"n":1,"out":"log","severity":1,"message":"cookie=planted-cookie Bearer: x https://u:planted@a.example/?planted=1"})"
        "\n"
        R"({"n":1,"out":"log","severity":1,"message":"for planted.person@corp.example of planted-host, /home/planted/x"})"
        "\n"
        R"({"n":1,"out":"log","severity":1,"message":"again planted-cookie, planted-in-environment and Planted Person"})"
        "\n"
        R"({"n":1,"out":"notice","xml":"<n a=\"{&quot;user_name&quot;:&quot;Planted Person&quot;,&quot;user_id&quot;:&quot;planted-id&quot;}\" d=\")" +
        hidden +
        R"(\" u=\"https://a.example/b?planted=2&amp;c=planted\"/>"})"
        "\n"
        R"({"n":1,"out":"log","severity":1,"message":"-----BEGIN CERTIFICATE-----\nplanted\n-----END CERTIFICATE----- planted-id"})"
        "\n";
    Findings findings = findingsOf(session);
    findings.system.userNames = {"planted"};
    findings.system.homeFolders = {"/home/planted"};
    findings.system.hostName = "planted-host";
    findings.system.environment = {{"HOME", "/home/planted"},
                                   {"API_TOKEN", "planted-in-environment"},
                                   {"LD_PRELOAD", "/home/planted/lib.so"},
                                   {"PLANTED", "planted-value"}};
    findings.module = {{"problem", "cannot load /home/planted/module.so"},
                       {"module", "/home/planted/module.so"}};
    findings.story.problem = "cannot load /home/planted/module.so: planted-in-environment";
    findings.configuration = {{"path", "/home/planted/logconfig.json"},
                              {"json", R"({"global":"DBG_INFO","note":{"password":"planted-password"}})"}};
    findings.systemLog =
        "Nov 21 planted-host agent[12]: token: planted-token\nNov 21 x: it was planted-token again\n";
    return findings;
}

TEST(Bundle, HoldsNoSecrets) {
    const Bundle bundle = makeBundle(plantedFindings());
    std::string all = allOf(bundle);
    std::transform(all.begin(), all.end(), all.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; });
    EXPECT_THAT(all, Not(HasSubstr("planted")));
    EXPECT_THAT(all, Not(HasSubstr(host::encodeBase64("planted-cookie"))));
    EXPECT_THAT(all, Not(HasSubstr("cgxhbnrlz"))) << "\"planted\" inside of Base64, in small letters";
}

TEST(Bundle, StillTellsWhatASecretWasAndThatItIsTheSame) {
    const Bundle bundle = makeBundle(plantedFindings());
    EXPECT_THAT(fileOf(bundle, "system-log.txt"), HasSubstr("token: [secret-"));
    EXPECT_THAT(fileOf(bundle, "configuration.json"), HasSubstr("\\\"global\\\":\\\"DBG_INFO\\\""));
    EXPECT_THAT(fileOf(bundle, "module.json"), HasSubstr("cannot load [person-"));
    EXPECT_THAT(fileOf(bundle, "README.txt"), HasSubstr("There was a problem: cannot load [person-"));
    EXPECT_THAT(fileOf(bundle, "log.txt"), HasSubstr("[certificate-1] [person-"));
    EXPECT_THAT(bundle.replaced, HasSubstr("certificates and keys: 1"));
    EXPECT_THAT(fileOf(bundle, "environment.json"), HasSubstr("\"left_out\": 2"));
}

} // namespace
