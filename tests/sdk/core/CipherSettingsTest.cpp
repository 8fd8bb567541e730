// The cipher settings document: the shipped one is usable, and a missing, broken or wrong one is
// logged (without the keys) and leaves only the operations that need it failing.

#include "sdk/core/CipherSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/engine/Log.h"
#include "sdk/core/AES.h"

namespace InHouseSDK {
namespace {

namespace fs = std::filesystem;

// Feeds settings documents from a temporary folder to the cipher class and watches what still
// works. The fixture switches the log on and gathers its error lines, so a test can check both
// that a bad document was reported and that no key appears in the report. One family of operations
// needs AES_KEY and AES_IV, the other keyString; a wrong value disables its own family, while
// calls that bring their own key go on working.
const std::string kKey = "K0K1K2K3K4K5K6K7K8K9KaKbKcKdKeKf";
const std::string kIv = "I0I1I2I3I4I5I6I7I8I9IaIbIcIdIeIf";
const std::string kKeyString = "S0S1S2S3S4S5S6S7";

class CipherSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The log switch is shared by the whole process, so its former state is kept and put back
        // in TearDown.
        wasEnabled_ = tr::Log::enabled();
        tr::Log::setEnabled(true);
        sink_ = tr::Log::addSink([this](tr::LogLevel level, const std::string& line) {
            if (level == tr::LogLevel::Error) errors_.push_back(line);
        });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture, so it must be gone before the fixture is
        // destroyed.
        tr::Log::removeSink(sink_);
        tr::Log::setEnabled(wasEnabled_);
    }

    fs::path write(const std::string& text) {
        fs::path file = dir_ / "cipher.json";
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the path is returned. A second call replaces the first document.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    std::string document(const std::string& key, const std::string& iv, const std::string& keyString) {
        return "{\"AES_KEY\": \"" + key + "\", \"AES_IV\": \"" + iv + "\", \"keyString\": \"" + keyString +
               "\", \"comment\": \"unknown members are ignored\"}";
    }

    // Besides the full values it looks for the key without its first character and the vector
    // without its first two, since a test below writes just those shortened values and a search
    // for the full ones would miss them.
    void expectNoKeyLogged() {
        for (const auto& line : errors_)
            for (const std::string& secret : {kKey, kIv, kKeyString, kKey.substr(1), kIv.substr(2)})
                EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }

    tr::TempDir dir_{"tr-cipher-settings"};
    bool wasEnabled_ = true;
    int sink_ = 0;
    std::vector<std::string> errors_;
};

TEST_F(CipherSettingsTest, TheShippedDocumentIsComplete) {
    // Reads the document without handing it to the cipher class, so the keys in use are not
    // touched.
    CipherSettings shipped = CipherSettings::read(CipherSettings::defaultFile());
    EXPECT_TRUE(shipped.complete());
    EXPECT_TRUE(errors_.empty());
}

TEST_F(CipherSettingsTest, AGoodDocumentServesBothFamilies) {
    EXPECT_TRUE(AES::LoadSettings(write(document(kKey, kIv, kKeyString))));
    EXPECT_TRUE(errors_.empty());
    EXPECT_EQ(AES::encrypt("text"), AES::EncryptRJ256(kKey, kIv, "text"));
    EXPECT_EQ(AES::DecryptLong(AES::Encrypt(int64_t{-5})), -5);
    std::vector<uint8_t> vector(16, 3);
    // With the same vector, equal results show that the bytes of keyString are the key of this
    // family.
    EXPECT_EQ(AES::EncryptIV(std::vector<uint8_t>{1, 2}, vector),
              AES::EncryptKeyIV({1, 2}, std::vector<uint8_t>(kKeyString.begin(), kKeyString.end()), vector));
}

TEST_F(CipherSettingsTest, ABrokenDocumentIsLoggedAndEveryKeyedOperationFails) {
    // The rows go from no JSON through JSON of the wrong shape to members of the wrong type. The
    // last has the right shape but wrong lengths: 31, 30 and 17 bytes instead of 32, 32 and 16.
    const std::string cases[] = {
        "",
        "{\"AES_KEY\": \"" + kKey,  // truncated
        "not json at all",
        "[\"" + kKey + "\"]",
        "\"" + kKey + "\"",
        "{}",
        "{\"AES_KEY\": 1, \"AES_IV\": null, \"keyString\": [\"" + kKeyString + "\"]}",
        document(kKey.substr(1), kIv.substr(2), kKeyString + "x"),
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(text);
        errors_.clear();
        EXPECT_FALSE(AES::LoadSettings(write(text)));
        EXPECT_FALSE(errors_.empty());
        expectNoKeyLogged();
        EXPECT_THROW(AES::encrypt("x"), CipherError);
        // An empty text needs no decryption, yet it fails too: missing settings are not hidden by
        // empty input.
        EXPECT_THROW(AES::decrypt(""), CipherError);
        EXPECT_THROW(AES::Encrypt(int32_t{1}), CipherError);
        EXPECT_THROW(AES::Decrypt(std::vector<uint8_t>(32)), CipherError);
        EXPECT_THROW(AES::EncryptIV(std::vector<uint8_t>{1}, std::vector<uint8_t>(16)), CipherError);
        // What takes its key from the caller does not depend on the settings.
        EXPECT_EQ(AES::DecryptRJ256(kKey, kIv, AES::EncryptRJ256(kKey, kIv, "free")), "free");
    }
}

TEST_F(CipherSettingsTest, AMissingFileIsLogged) {
    EXPECT_FALSE(AES::LoadSettings(dir_ / "absent.json"));
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("absent.json"), std::string::npos);
    EXPECT_THROW(AES::Encrypt(std::string("x")), CipherError);
}

TEST_F(CipherSettingsTest, EachFamilyNeedsOnlyItsOwnSettings) {
    // One character too many makes AES_KEY 33 bytes. The load reports false even though the family
    // under keyString is usable, so the result means complete settings, not a working cipher.
    EXPECT_FALSE(AES::LoadSettings(write(document(kKey + "!", kIv, kKeyString))));
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("AES_KEY"), std::string::npos);
    expectNoKeyLogged();
    EXPECT_THROW(AES::encrypt("x"), CipherError);
    EXPECT_EQ(AES::DecryptInt(AES::Encrypt(int32_t{9})), 9);

    errors_.clear();
    // The previous load had installed a good keyString. That Encrypt now throws shows that a load
    // replaces the old settings even with bad ones, whereas a refused Configure keeps them.
    EXPECT_FALSE(AES::LoadSettings(write(document(kKey, kIv, "short"))));
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("keyString"), std::string::npos);
    EXPECT_THROW(AES::Encrypt(int32_t{9}), CipherError);
    EXPECT_EQ(AES::decrypt(AES::encrypt("ok")), "ok");
}

}  // namespace
}  // namespace InHouseSDK
