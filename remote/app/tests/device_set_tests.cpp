// The device set: the current name and its repair, moving to the next and previous device, and
// the accessors the screens use.
#include <gtest/gtest.h>

#include <vector>

#include "driver/Tarvel.h"
#include "remote/app/quil_app.h"
#include "remote/app/tests/app_fixture.h"

namespace app_test {
namespace {

// Makes none of the names current, so until a test does, the first one becomes current through the
// repair.
CQuilApp& WithDevices(CQuilApp& app, std::initializer_list<const wchar_t*> names) {
    for (const wchar_t* name : names)
        app.AddDevice(name);
    return app;
}

// The repair happens when the name is read. Names are compared with case: a stored "dvd" does not
// match "DVD", so the first member, "TV", is taken.
TEST(DeviceSet, CurrentNameIsRepairedToAMemberOrEmpty) {
    struct Case {
        const char* what;
        std::vector<const wchar_t*> devices;
        const wchar_t* stored;
        const wchar_t* current;
    } cases[] = {
        {"member", {L"TV", L"DVD"}, L"DVD", L"DVD"},
        {"not a member", {L"TV", L"DVD"}, L"Radio", L"TV"},
        {"other case", {L"TV", L"DVD"}, L"dvd", L"TV"},
        {"empty set", {}, L"Radio", L""},
        {"empty name", {L"TV"}, L"", L"TV"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDeviceSet set;
        set.Add(c.stored); // a way to store a name that then leaves the set
        // SetCurrentName ignores a name that is not in the set, which is why the name was added
        // just before.
        set.SetCurrentName(c.stored);
        // Emptying the set leaves the stored name alone, so it can now name a device that is gone.
        set.RemoveAll();
        for (const wchar_t* name : c.devices)
            set.Add(name);
        EXPECT_EQ(set.GetCurrentName(), c.current);
        // With an empty set this is the shared default entry, whose name is empty too, so the
        // comparison holds in that case as well.
        EXPECT_EQ(set.GetCurrentEntry().m_name, c.current);
    }
}

TEST(DeviceSet, NextAndPreviousWrapAround) {
    struct Case {
        std::vector<const wchar_t*> devices;
        const wchar_t* current;
        const wchar_t* next;
        const wchar_t* previous;
    } cases[] = {
        {{L"A", L"B", L"C"}, L"A", L"B", L"C"}, {{L"A", L"B", L"C"}, L"B", L"C", L"A"},
        {{L"A", L"B", L"C"}, L"C", L"A", L"B"}, {{L"A"}, L"A", L"A", L"A"},
        {{L"A", L"B", L"A"}, L"A", L"B", L"B"}, // a name added again is kept once
    };
    // For A, B, A the second A is not added, leaving two members: from A both directions lead to
    // B.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.current)));
        CDeviceSet set;
        for (const wchar_t* name : c.devices)
            set.Add(name);
        set.SetCurrentName(c.current);
        // TRUE means that the stored name was found, not that the device changed: a set holding
        // only A returns TRUE and stays on A.
        EXPECT_TRUE(set.SelectNext());
        EXPECT_EQ(set.GetCurrentName(), c.next);
        // Starts again from the case's own device, since SelectNext has already moved away from
        // it.
        set.SetCurrentName(c.current);
        EXPECT_TRUE(set.SelectPrevious());
        EXPECT_EQ(set.GetCurrentName(), c.previous);
    }
}

// Next and previous look at the stored name as it is, without repairing it first.
TEST(DeviceSet, NextAndPreviousDoNothingWhenTheStoredNameIsNotInTheSet) {
    CDeviceSet set;
    set.Add(L"Gone");
    set.SetCurrentName(L"Gone");
    set.RemoveAll();
    set.Add(L"A");
    set.Add(L"B");
    // These two checks must come before any GetCurrentName, because reading the name repairs it
    // and the steps would then succeed.
    EXPECT_FALSE(set.SelectNext());
    EXPECT_FALSE(set.SelectPrevious());
    EXPECT_EQ(set.GetCurrentName(), L"A"); // now repaired
    // The read above stored "A" as the current name, so there is now a place to step from.
    EXPECT_TRUE(set.SelectNext());
    EXPECT_EQ(set.GetCurrentName(), L"B");

    CDeviceSet empty;
    EXPECT_FALSE(empty.SelectNext());
    EXPECT_FALSE(empty.SelectPrevious());
}

// Retain takes the new list's members and order from the names given. A device already in the set
// keeps its entry, and a new one gets a default entry.
TEST(DeviceSet, RetainKeepsTheSettingsOfDevicesStillChosen) {
    CDeviceSet set;
    set.Add(L"TV");
    set.Add(L"DVD");
    set.SetCurrentName(L"DVD");
    // Written through the reference to the entry in the set; these are the settings that have to
    // survive Retain.
    set.GetCurrentEntry().m_picturePath = L"\\My Documents\\wood.bmp";
    set.GetCurrentEntry().m_soundsOn = TRUE;
    CStringArray names;
    names.Add(L"Radio");
    names.Add(L"DVD");
    set.Retain(names);
    std::vector<CString> order;
    // GetNext returns the element at the position and then moves the position on; it becomes null
    // after the last one, which ends the loop.
    for (POSITION pos = set.GetDevices().GetHeadPosition(); pos;)
        order.push_back(set.GetDevices().GetNext(pos).m_name);
    EXPECT_EQ(order, (std::vector<CString>{L"Radio", L"DVD"})) << "TV left, Radio came";
    EXPECT_EQ(set.GetCurrentName(), CString(L"DVD"));
    EXPECT_EQ(set.GetCurrentEntry().m_picturePath, CString(L"\\My Documents\\wood.bmp"));
    EXPECT_TRUE(set.GetCurrentEntry().m_soundsOn);
    // Accepted because Retain made "Radio" a member; otherwise "DVD" would stay current and the
    // next check would see its picture path.
    set.SetCurrentName(L"Radio");
    EXPECT_TRUE(set.GetCurrentEntry().m_picturePath.IsEmpty()) << "a new device starts afresh";
}

// Two entries of one name would hold next and previous on the second for ever.
TEST(DeviceSet, ANameIsKeptOnceWhicheverWayItComesTwice) {
    CDeviceSet set;
    set.Add(L"TV");
    set.SetCurrentName(L"TV");
    set.GetCurrentEntry().m_soundsOn = TRUE;
    CStringArray names;
    // The first appearance of a name sets its place and later ones are dropped: DVD, TV, DVD, TV,
    // tv becomes DVD, TV, tv.
    for (const wchar_t* name : {L"DVD", L"TV", L"DVD", L"TV", L"tv"})
        names.Add(name);
    set.Retain(names);
    std::vector<CString> order;
    for (POSITION pos = set.GetDevices().GetHeadPosition(); pos;)
        order.push_back(set.GetDevices().GetNext(pos).m_name);
    EXPECT_EQ(order, (std::vector<CString>{L"DVD", L"TV", L"tv"})) << "names differ by case";
    // "TV" is still current and has its old entry, so being named twice did not replace its
    // settings with fresh ones.
    EXPECT_TRUE(set.GetCurrentEntry().m_soundsOn);
    std::vector<CString> visited;
    // Three steps for three members: starting at "TV" they visit each one once and end where they
    // began.
    for (int step = 0; step < 3; ++step) {
        ASSERT_TRUE(set.SelectNext());
        visited.push_back(set.GetCurrentName());
    }
    EXPECT_EQ(visited, (std::vector<CString>{L"tv", L"DVD", L"TV"}));
}

TEST(DeviceSet, OnlyMembersBecomeCurrent) {
    CDeviceSet set;
    set.Add(L"A");
    set.Add(L"B");
    set.SetCurrentName(L"B");
    // "C" is not a member, so the call changes nothing and reports nothing; a caller has to read
    // the name back to find out.
    set.SetCurrentName(L"C");
    EXPECT_EQ(set.GetCurrentName(), L"B");
}

TEST(QuilApp, AccessorsReadAndChangeTheSetInMemory) {
    CQuilApp app;
    EXPECT_TRUE(app.GetShowHints());
    EXPECT_TRUE(app.GetUnmapButtons());
    EXPECT_EQ(app.GetButtonRotation(), 0u);
    EXPECT_EQ(app.GetIrPort(), L"");

    // Without devices the current entry is a shared default one.
    CDeviceEntry& fallback = app.GetCurrentDeviceEntry();
    EXPECT_EQ(fallback.m_name, L"");
    // The shared entry has colour 0, while an added device starts with 0x00C8C8C8, so the two can
    // be told apart.
    EXPECT_EQ(fallback.m_backgroundColor, 0u);
    EXPECT_FALSE(fallback.m_pictureOn);

    WithDevices(app, {L"TV", L"TV"});
    EXPECT_EQ(app.GetDeviceSet().GetDevices().GetCount(), 1) << "a name is in the set once";
    EXPECT_TRUE(app.HasDevice(L"TV"));
    EXPECT_FALSE(app.HasDevice(L"tv"));
    CDeviceEntry& tv = app.GetCurrentDeviceEntry();
    // The reference points into the set's list. It is good for changing the entry in place, but
    // must not be used once ClearDevices has removed it.
    EXPECT_EQ(&tv, &app.GetDeviceSet().GetDevices().GetHead());
    EXPECT_EQ(tv.m_backgroundColor, 0x00C8C8C8u);
    tv.m_pictureOn = TRUE;
    EXPECT_TRUE(app.GetDeviceSet().GetDevices().GetHead().m_pictureOn);

    app.SetUnmapButtons(FALSE);
    app.SetShowHints(FALSE);
    app.SetButtonRotation(2);
    EXPECT_FALSE(app.GetUnmapButtons());
    EXPECT_FALSE(app.GetShowHints());
    EXPECT_EQ(app.GetButtonRotation(), 2u);

    app.GetDeviceSet().SetCurrentName(L"TV");
    app.ClearDevices();
    EXPECT_FALSE(app.HasDevice(L"TV"));
    // The name chosen before is not returned after the set was emptied: with no member to fall
    // back on, the repair gives an empty name.
    EXPECT_EQ(app.GetCurrentDeviceName(), L"");
}

// Keeps copies of the names, so the collected list does not depend on the entries after the visit.
struct NameCollector : CDeviceEntryVisitor {
    void VisitDevice(const CDeviceEntry& entry) override { names.push_back(entry.m_name); }
    std::vector<CString> names;
};

TEST(QuilApp, EnumerateDevicesVisitsEveryEntryInOrder) {
    CQuilApp app;
    WithDevices(app, {L"B", L"A", L"C"});
    NameCollector collector;
    app.EnumerateDevices(&collector);
    EXPECT_EQ(collector.names, (std::vector<CString>{L"B", L"A", L"C"}));
    // A null visitor is allowed; the test passes here if the call simply returns.
    app.EnumerateDevices(nullptr);
}

TEST(QuilApp, IrPortGoesToTheDriver) {
    handheld::testing::TempDevice device;
    CQuilApp app;
    app.SetIrPort(L"COM3:");
    EXPECT_EQ(app.GetIrPort(), L"COM3:");
    EXPECT_EQ(std::wstring(Tarvel::GetInstance().GetPortName()), L"COM3:");
    // A name longer than the driver's field reaches it cut, whole in the configuration.
    CString longName(L'X', 400);
    // Of the 400 characters the driver gets the first 259, the same cut InitInstance makes with
    // Left(259), so both ways give the driver the same name.
    app.SetIrPort(longName);
    EXPECT_EQ(app.GetIrPort().GetLength(), 400);
    EXPECT_EQ(std::wstring(Tarvel::GetInstance().GetPortName()), std::wstring(259, L'X'));
    // The driver is one object for the whole process and keeps its port name between tests, so
    // this also leaves it with the automatic choice.
    app.SetIrPort(L"");
    EXPECT_EQ(std::wstring(Tarvel::GetInstance().GetPortName()), L"");
}

} // namespace
} // namespace app_test
