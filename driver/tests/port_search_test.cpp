// Finding the infrared serial port among the registry's active drivers.
#include <cwchar>

#include "driver/src/driver_factory.h"
#include "driver/src/ir_com_port.h"
#include "driver/tests/driver_fixture.h"

namespace tarvel_test {
namespace {

using PortSearch = DriverTest;

// Covers both places a friendly name may sit: COM5: has it on its driver key, while the key of
// COM3: holds only an index and the name comes from its Settings subkey.
TEST_F(PortSearch, FriendlyNameOnTheDriverKeyOrItsFirstSubkey) {
    ASSERT_TRUE(handheld::registry::load_text(R"([HKEY_LOCAL_MACHINE\Drivers\Active\01]
"Name"=sz:KBD1:
"Key"=sz:Drivers\BuiltIn\Keyboard
[HKEY_LOCAL_MACHINE\Drivers\Active\02]
"Name"=sz:COM1:
"Key"=sz:Drivers\BuiltIn\Serial
[HKEY_LOCAL_MACHINE\Drivers\Active\03]
"Name"=sz:COM3:
"Key"=sz:Drivers\BuiltIn\IrDA
[HKEY_LOCAL_MACHINE\Drivers\Active\04]
"Name"=sz:COM5:
"Key"=sz:Drivers\BuiltIn\IrComm
[HKEY_LOCAL_MACHINE\Drivers\BuiltIn\Keyboard]
"FriendlyName"=sz:Infrared Port keyboard
[HKEY_LOCAL_MACHINE\Drivers\BuiltIn\Serial]
"FriendlyName"=sz:Serial Cable on COM1:
[HKEY_LOCAL_MACHINE\Drivers\BuiltIn\IrDA]
"Index"=dword:00000003
[HKEY_LOCAL_MACHINE\Drivers\BuiltIn\IrDA\Settings]
"FriendlyName"=sz:Infrared port on COM3:
[HKEY_LOCAL_MACHINE\Drivers\BuiltIn\IrComm]
"FriendlyName"=sz:Rc Mode IrDA
)"));
    // Not a COM port, however its friendly name reads; the friendly name is compared in upper
    // case.
    EXPECT_STREQ(IrComPort::FindByFriendlyName(L"INFRARED PORT"), L"COM3:");
    EXPECT_STREQ(IrComPort::FindByFriendlyName(L"RC MODE IRDA"), L"COM5:");
    // A search without a match gives an empty string; a null pointer would fail this comparison.
    EXPECT_STREQ(IrComPort::FindByFriendlyName(L"MODEM"), L"");
    // The remote-control mode is preferred.
    EXPECT_STREQ(IrComPort::FindDefault(), L"COM5:");
}

// Entries 01 to 04 each lack one thing: the port name, the key value, the key it points to, or a
// friendly name under that key. Entry 01 shares its key with the complete entry 05, so only the
// missing name rules it out.
TEST_F(PortSearch, BrokenEntriesAreSkipped) {
    ASSERT_TRUE(handheld::registry::load_text(R"([HKEY_LOCAL_MACHINE\Drivers\Active\01]
"Key"=sz:Drivers\BuiltIn\IrDA
[HKEY_LOCAL_MACHINE\Drivers\Active\02]
"Name"=sz:COM2:
[HKEY_LOCAL_MACHINE\Drivers\Active\03]
"Name"=sz:COM3:
"Key"=sz:Drivers\Missing
[HKEY_LOCAL_MACHINE\Drivers\Active\04]
"Name"=sz:COM4:
"Key"=sz:Drivers\BuiltIn\Empty
[HKEY_LOCAL_MACHINE\Drivers\Active\05]
"Name"=sz:COM6:
"Key"=sz:Drivers\BuiltIn\IrDA
[HKEY_LOCAL_MACHINE\Drivers\BuiltIn\Empty]
[HKEY_LOCAL_MACHINE\Drivers\BuiltIn\IrDA]
"FriendlyName"=sz:Infrared Port
)"));
    // COM6: comes last, so finding it shows that a broken entry does not end the search.
    EXPECT_STREQ(IrComPort::FindDefault(), L"COM6:");
}

TEST_F(PortSearch, NoActiveDriversNoPort) {
    // With no entry added by this test, the result is again an empty string, not null.
    EXPECT_STREQ(IrComPort::FindDefault(), L"");
}

// Follows the port name through two sends: empty until the first one, then the port found in the
// registry, then a name given by the caller.
TEST_F(PortSearch, EmptyNameMakesTheNextSendSearchAndKeepsTheFind) {
    AddInfraredPort("07", "COM3:", "Infrared Port");
    auto driver = CreateDriver(kUnsupportedProcessor);
    driver->SetPortName(L"");
    EXPECT_STREQ(driver->GetPortName(), L"");
    IrCodeBuffer code = Code(26, {560, -560});
    driver->Send(&code, Tarvel::SingleSending);
    EXPECT_STREQ(driver->GetPortName(), L"COM3:");
    // Guards front() below, which must not be called on an empty list.
    ASSERT_FALSE(handheld::comm::calls().empty());
    EXPECT_EQ(handheld::comm::calls().front().port, u"COM3:");

    // A name set by the user is used as it is.
    handheld::comm::declare_port(u"COM9:");
    // The registry still offers COM3:, so a second search would show up as the wrong port in the
    // last call.
    driver->SetPortName(L"COM9:");
    driver->Send(&code, Tarvel::SingleSending);
    EXPECT_EQ(handheld::comm::calls().back().port, u"COM9:");
}

// Repaired: the copy of the port name is bounded.
TEST_F(PortSearch, LongNamesAreCutTo259Units) {
    // 400 characters go in and 259 stay. Measuring with wcslen also relies on the shortened copy
    // being terminated. The null that follows has a long name to clear, so the empty result comes
    // from SetName and not from a fresh object.
    IrComPort port;
    std::wstring longName(400, L'X');
    port.SetName(longName.c_str());
    EXPECT_EQ(std::wcslen(port.Name()), 259u);
    port.SetName(nullptr);
    EXPECT_STREQ(port.Name(), L"");
}

} // namespace
} // namespace tarvel_test
