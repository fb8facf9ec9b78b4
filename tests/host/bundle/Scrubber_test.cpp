#include "host/bundle/Scrubber.h"

#include "host/Text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using host::bundle::Scrubber;
using host::bundle::SecretKind;
using ::testing::HasSubstr;
using ::testing::Not;

std::string scrubbed(const std::string& text) {
    Scrubber scrubber;
    scrubber.learn(SecretKind::Secret, text);
    scrubber.learn(SecretKind::Person, text);
    return scrubber.scrub(text);
}

TEST(Scrubber, LeavesWhatTellsNothingAsItIs) {
    for (
        const char* const text : {
            "",
            "2026-11-21T18:55:01.123Z W PresentationPluginImpl::Stop PresentationPluginImpl:125 Stopping",
            "[struct PresentationPlugin_s][process_event] struct boost::ext::sml::v1_1_11::back::anonymous",
            R"(<webbrowser operation="browse_for_cookie" cookie_name="session" user_agent="Suite 5.1.11.2143"/>)",
            R"({"token_type":"Bearer","token":null,"cookie":{"path":"x"},"password_policy":"strict","type":"user"})",
            "/usr/lib/x86_64-linux-gnu/Release22/libkes_wren_presentation_plugin.so",
            "550e8400-e29b-41d4-a716-446655440000 at 16:56:49, user: unknown, CookieJar::set done",
            "_ZN6PluginC1ERKS_ [secret-1]",
        }) {
        EXPECT_EQ(scrubbed(text), text);
    }
}

TEST(Scrubber, ValuesBehindKeysInAllSpellings) {
    EXPECT_EQ(scrubbed(R"({"password":"p-one","Access-Token" : "p-two","api_key":'p-three'})"),
              R"({"password":"[secret-1]","Access-Token" : "[secret-2]","api_key":'[secret-3]'})");
    EXPECT_EQ(scrubbed(R"({\"secret\":\"p\\\"-one\",\"x\":1})"), R"({\"secret\":\"[secret-1]\",\"x\":1})");
    EXPECT_EQ(scrubbed("{&quot;client_secret&quot;:&quot;p-one&quot;,&quot;a&quot;:1}"),
              "{&quot;client_secret&quot;:&quot;[secret-1]&quot;,&quot;a&quot;:1}");
    EXPECT_EQ(scrubbed("<x cookie=\"p-one\" b=\"c\"/>"), "<x cookie=\"[secret-1]\" b=\"c\"/>");
    EXPECT_EQ(scrubbed("passwd=p-one, secret: p-two; pin"), "passwd=[secret-1], secret: [secret-2]; pin");
    EXPECT_EQ(scrubbed("Authorization: Bearer p one\nnext"), "Authorization: [secret-1]\nnext");
    EXPECT_EQ(scrubbed("Set-Cookie: a=b; path=/x"), "Set-Cookie: [secret-1]");
    EXPECT_EQ(scrubbed("password=\"never ends"), "password=\"[secret-1]");
    EXPECT_EQ(scrubbed("password=p,one;x\"y"), "password=[secret-1]\"y");
    EXPECT_EQ(scrubbed("<password>p one &amp; two</password>"), "<password>[secret-1]</password>");
    EXPECT_EQ(scrubbed(R"(<row name="token" value="p-one"/>)"), R"(<row name="token" value="[secret-1]"/>)");
    EXPECT_EQ(scrubbed("agent --password p-one --verbose"), "agent --password [secret-1] --verbose");
    EXPECT_EQ(scrubbed("{\"token\":\n  \"p-one\"}"), "{\"token\":\n  \"[secret-1]\"}");
    EXPECT_EQ(scrubbed("{\"token\":12345}"), "{\"token\":[secret-1]}");
    EXPECT_EQ(scrubbed("passphrase=1234 token=7"), "passphrase=[secret-1] token=[secret-2]");
}

TEST(Scrubber, PersonsBehindKeysGoEverywhere) {
    EXPECT_EQ(
        scrubbed(R"(hello robin {"user_name":"robin","user_id":"u-17"} for u-17, robins and ROBIN)"),
        R"(hello [person-1] {"user_name":"[person-1]","user_id":"[person-2]"} for [person-2], robins and [person-1])");
    EXPECT_EQ(scrubbed("subject=CN=Robin Doe, O=Corp"), "subject=[person-1], O=Corp");
    EXPECT_EQ(scrubbed("x CN=Robin Doe,O=Corp"), "x CN=[person-1],O=Corp");
}

TEST(Scrubber, SecretsBehindKeysGoEverywhereToo) {
    EXPECT_EQ(scrubbed("before planted<1 {\"token\":\"planted<1\"} <a b=\"planted&lt;1\"/>"),
              "before [secret-1] {\"token\":\"[secret-1]\"} <a b=\"[secret-1]\"/>");
    EXPECT_EQ(scrubbed("planted-1 Authorization: Bearer planted-1 x"),
              "[secret-2] Authorization: [secret-1]");
    EXPECT_EQ(scrubbed("Cookie: planted-1; path=/\nplanted-1"), "Cookie: [secret-1]\n[secret-2]");
    EXPECT_EQ(scrubbed("five5 {\"token\":\"five5\"}"), "five5 {\"token\":\"[secret-1]\"}") << "too short";
}

TEST(Scrubber, WhatHasAFormOfItsOwn) {
    EXPECT_EQ(scrubbed("to robin.doe+x@mail.example.com, r%40b.example"), "to [e-mail-1], [e-mail-2]");
    EXPECT_EQ(scrubbed("https://robin:pw@host.example/a https://host.example/a"),
              "https://[secret-1]@host.example/a https://host.example/a");
    EXPECT_EQ(scrubbed("sha AA:BB:CC:DD:EE:FF mac 00-11-22-33-44-55 0123456789abcdef0123456789ABCDEF"),
              "sha [fingerprint-1] mac [fingerprint-2] [fingerprint-3]");
    EXPECT_EQ(scrubbed("jwt eyJhbGciOiJub25lIn0.eyJzdWIiOiIxIn0.x- end"), "jwt [secret-1] end");
    EXPECT_EQ(scrubbed("key Ab3Ab3Ab3Ab3Ab3Ab3Ab3Ab3== end"), "key [secret-1] end");
    EXPECT_EQ(scrubbed("@ a@ @b %40"), "@ a@ @b %40");
}

TEST(Scrubber, CertificatesInAllSpellings) {
    EXPECT_EQ(scrubbed("a -----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE----- b"),
              "a [certificate-1] b");
    EXPECT_EQ(scrubbed(R"({"c":"-----BEGIN PRIVATE KEY-----\nMIIB\n-----END PRIVATE KEY-----\n"})"),
              R"({"c":"[certificate-1]\n"})");
    EXPECT_EQ(scrubbed("a -----BEGIN CERTIFICATE-----\nMIIB"), "a [certificate-1]");
}

TEST(Scrubber, LooksIntoBase64) {
    const std::string payload = host::encodeBase64(R"({"flow":"enrollment","token":"planted-1"})");
    EXPECT_EQ(scrubbed("<w detail=\"" + payload + "\"/> planted-1"),
              R"(<w detail="[base64: {"flow":"enrollment","token":"[secret-1]"}]"/> [secret-1])");
}

TEST(Scrubber, WhatIsKnownBeforehand) {
    Scrubber scrubber;
    scrubber.know(SecretKind::Person, "robin");
    scrubber.know(SecretKind::Person, "/home/robin");
    scrubber.know(SecretKind::Secret, "p@ss\"word");
    for (const char* const everybodys : {"root", "localhost", "/root", "ab", ""}) {
        scrubber.know(SecretKind::Person, everybodys);
    }
    EXPECT_EQ(scrubber.scrub("/home/robin/x C:\\Users\\Robin root localhost ab p@ss\"word p@ss\\\"word"),
              "[person-1]/x C:\\Users\\[person-2] root localhost ab [secret-1] [secret-1]");
    EXPECT_EQ(scrubber.counts(),
              (std::map<SecretKind, std::size_t>{{SecretKind::Secret, 1}, {SecretKind::Person, 2}}));
}

TEST(Scrubber, LongTextsTakeNoLongTime) {
    const std::size_t length = 1 << 18;
    for (const std::string part :
         {"a/", "aa:", "eyJ", "eyJ.", "token=\n", "<token>", "--token ", "@", "a@", "-----BEGIN ", "token=\"",
          "token:", "\\\"", "%40", "://", "A1a/", "&quot;"}) {
        std::string text;
        while (text.size() < length) {
            text += part;
        }
        text += "g";
        Scrubber scrubber;
        EXPECT_FALSE(scrubber.scrub(text).empty());
    }
}

} // namespace
