/*
 * Tests the registry functions over a RegistryHive that tests fill with SetString. The fixture
 * clears the hive before each test and afterwards checks that every opened key was closed. Key and
 * value names match without regard to case, and string sizes are in bytes with the terminator.
 * Results follow the Windows codes for missing keys, small buffers and bad handles.
 */
#include "platform/Registry.h"

#include <gtest/gtest.h>

namespace {

using platform::RegistryHive;

constexpr char16_t kKey[] = u"SOFTWARE\\ORVEX, Inc.\\v182\\CADIntegration";

class Registry : public ::testing::Test {
 protected:
  void SetUp() override { RegistryHive::Clear(); }
  void TearDown() override {
    // Each key opened in the test must have been closed.
    EXPECT_EQ(RegistryHive::OpenKeyCount(), 0u);
    RegistryHive::Clear();
  }
};

TEST_F(Registry, ReadsStringValuesOfNestedKeysWithoutRegardToCase) {
  RegistryHive::SetString(kKey, u"StartAppKV2_64", u"%TLX_ROOT182%\\bin\\app.exe");
  RegistryHive::SetString(std::u16string(kKey) + u"\\PlugIns\\ProEngineer", u"ProgId", u"QXPlugInPE.QXPlugInObject.182");

  HKEY key = nullptr;
  // The path is given in different case from the one stored.
  ASSERT_EQ(OrvRegOpenKeyW(HKEY_LOCAL_MACHINE, u"software\\orvex, inc.\\V182\\cadintegration", &key), ERROR_SUCCESS);
  WCHAR buffer[260];
  DWORD size = sizeof buffer;
  ASSERT_EQ(OrvRegGetStringValueW(key, u"startappkv2_64", buffer, &size), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(buffer), u"%TLX_ROOT182%\\bin\\app.exe");
  // In bytes: characters plus terminator, times two.
  EXPECT_EQ(size, (std::char_traits<char16_t>::length(buffer) + 1) * 2);

  HKEY sub = nullptr;
  // A subkey opened relative to an open key.
  ASSERT_EQ(OrvRegOpenKeyW(key, u"PlugIns\\ProEngineer", &sub), ERROR_SUCCESS);
  size = sizeof buffer;
  EXPECT_EQ(OrvRegGetStringValueW(sub, u"ProgId", buffer, &size), ERROR_SUCCESS);
  EXPECT_EQ(OrvRegCloseKey(sub), ERROR_SUCCESS);
  EXPECT_EQ(OrvRegCloseKey(key), ERROR_SUCCESS);
  // Closing an already closed key fails.
  EXPECT_EQ(OrvRegCloseKey(key), ERROR_INVALID_HANDLE);
}

TEST_F(Registry, MissingKeysValuesAndSmallBuffers) {
  RegistryHive::SetString(kKey, u"StartAppHelp", u"0123456789");
  // Non-null first, to show that a failed open writes nullptr.
  HKEY key = reinterpret_cast<HKEY>(1);
  EXPECT_EQ(OrvRegOpenKeyW(nullptr, u"SOFTWARE\\Nobody", &key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(key, nullptr);

  // A null parent is accepted as the root.
  ASSERT_EQ(OrvRegOpenKeyW(nullptr, kKey, &key), ERROR_SUCCESS);
  WCHAR buffer[8] = {u'?'};
  DWORD size = sizeof buffer;
  EXPECT_EQ(OrvRegGetStringValueW(key, u"StartAppHelp", buffer, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 22u);          // the size needed, terminator included
  EXPECT_EQ(buffer[0], u'?');    // nothing copied
  size = 0;
  // A null buffer only asks for the size, and succeeds.
  EXPECT_EQ(OrvRegGetStringValueW(key, u"StartAppHelp", nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 22u);
  EXPECT_EQ(OrvRegGetStringValueW(key, u"StartAppKV2_64", buffer, &size), ERROR_FILE_NOT_FOUND);

  // A key deleted while open stays readable through the open handle.
  RegistryHive::DeleteKey(kKey);
  size = 0;
  EXPECT_EQ(OrvRegGetStringValueW(key, u"StartAppHelp", nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(OrvRegCloseKey(key), ERROR_SUCCESS);
  // After deletion, the path no longer opens.
  EXPECT_EQ(OrvRegOpenKeyW(nullptr, kKey, &key), ERROR_FILE_NOT_FOUND);
}

}  // namespace
