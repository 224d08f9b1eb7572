// The links of a variable to host controls: names without regard to case, "All" for an update of
// every control, the first control kept, and what the controls and the processor receive.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "outside/CZARN_Data.h"
#include "outside/CZARN_OleWndEx.h"
#include "outside/ZARN_LinkedControl.h"

namespace {

// A second base in front of the interface, so the interface's address differs from the
// object's: handing over the wrong one would show as garbage calls.
struct OtherBase {
    virtual ~OtherBase() = default;
    int nPadding = 0;
};

class FakeControl final : public OtherBase, public IZARN_LinkedControl {
public:
    struct Call {
        std::string strKind;
        std::string strVarName;
        SHORT sIndex;
        std::vector<LONG> values;
    };
    void ShowValues(const char* pszVarName, const LONG* plValues, int nCount) override {
        calls.push_back({"show", pszVarName, 0, std::vector<LONG>(plValues, plValues + nCount)});
        if (onCall) onCall();
    }
    void InitFromVariable(const char* pszVarName, SHORT sIndex, const LONG* plValues, int nCount) override {
        calls.push_back({"init", pszVarName, sIndex, std::vector<LONG>(plValues, plValues + nCount)});
        if (onCall) onCall();
    }
    void* AsLink() { return static_cast<IZARN_LinkedControl*>(this); }

    std::vector<Call> calls;
    std::function<void()> onCall;
};

class FakeCommunicationLayer final : public CZARN_OleWndEx {
public:
    struct Write {
        int nLocation, nAddress;
        std::vector<BYTE> bytes;
    };
    FakeCommunicationLayer() {
        AddMethod("SetData", ZARN_FORM_SETDATA, [this](void* pResult, const ZARN_ArgList& args) {
            const BYTE* pBytes = args.GetBytes(3);
            writes.push_back(
                {args.GetInt(0), args.GetInt(1), std::vector<BYTE>(pBytes, pBytes + args.GetInt(2))});
            // A scratch holder may take a result: the whole of it is filled.
            if (pResult != nullptr) {
                std::memset(pResult, 0xA5, sizeof(ZARN_ScratchResult));
            } else {
                ++nWithoutHolder;
            }
            return 1;
        });
    }
    std::vector<Write> writes;
    int nWithoutHolder = 0;
};

class CZARN_DataLinksTest : public ::testing::Test {
protected:
    CZARN_DataLinksTest() : var(&comm, "SPEED", 0) {}

    FakeCommunicationLayer comm;
    CZARN_Data var;
    FakeControl first, second, third;
};

TEST_F(CZARN_DataLinksTest, NamesMatchWithoutRegardToCase) {
    EXPECT_FALSE(var.IsLinked());
    EXPECT_EQ(var.AddLinkControl("Slider1", first.AsLink()), TRUE);
    EXPECT_TRUE(var.IsLinked());
    for (const char* pszName : {"Slider1", "SLIDER1", "slider1", "sLiDeR1"}) {
        EXPECT_EQ(var.IsControlLinked(pszName), TRUE) << pszName;
    }
    for (const char* pszName : {"Slider", "Slider12", "", "Slider1 "}) {
        EXPECT_EQ(var.IsControlLinked(pszName), FALSE) << pszName;
    }
}

TEST_F(CZARN_DataLinksTest, AddingANameTwiceKeepsTheFirstControl) {
    ASSERT_EQ(var.AddLinkControl("Knob", first.AsLink()), TRUE);
    EXPECT_EQ(var.AddLinkControl("KNOB", second.AsLink()), FALSE);
    var.UpdateLinkControl("knob", false);
    EXPECT_EQ(first.calls.size(), 1u);
    EXPECT_TRUE(second.calls.empty());
}

TEST_F(CZARN_DataLinksTest, RemoveTakesOnlyThatLink) {
    var.AddLinkControl("A", first.AsLink());
    var.AddLinkControl("B", second.AsLink());
    EXPECT_EQ(var.RemoveLinkControl("a"), TRUE);
    EXPECT_EQ(var.RemoveLinkControl("A"), FALSE);
    EXPECT_EQ(var.IsControlLinked("A"), FALSE);
    EXPECT_EQ(var.IsControlLinked("B"), TRUE);
    var.UpdateLinkControl("All", false);
    EXPECT_TRUE(first.calls.empty());
    EXPECT_EQ(second.calls.size(), 1u);
    EXPECT_EQ(var.RemoveLinkControl("B"), TRUE);
    EXPECT_FALSE(var.IsLinked());
    // Once unlinked, a name can be linked again to another control.
    EXPECT_EQ(var.AddLinkControl("A", third.AsLink()), TRUE);
}

TEST_F(CZARN_DataLinksTest, AllReachesEveryLinkedControlOnlyWhenUpdating) {
    var.AddLinkControl("A", first.AsLink());
    var.AddLinkControl("B", second.AsLink());
    for (const char* pszAll : {"All", "ALL", "all"}) {
        SCOPED_TRACE(pszAll);
        first.calls.clear();
        second.calls.clear();
        var.UpdateLinkControl(pszAll, false);
        ASSERT_EQ(first.calls.size(), 1u);
        ASSERT_EQ(second.calls.size(), 1u);
        EXPECT_EQ(first.calls[0].strKind, "show");
        // Asking, initialising and removing name one control: no control is called "All".
        EXPECT_EQ(var.IsControlLinked(pszAll), FALSE);
        var.InitLinkControl(pszAll);
        EXPECT_EQ(var.RemoveLinkControl(pszAll), FALSE);
        EXPECT_EQ(first.calls.size(), 1u);
        EXPECT_EQ(second.calls.size(), 1u);
    }
    EXPECT_EQ(var.IsControlLinked("A"), TRUE);
    EXPECT_EQ(var.IsControlLinked("B"), TRUE);
}

// A host may name a control "All": it links, answers and goes like any other control, and only
// an update by that name reaches every control.
TEST_F(CZARN_DataLinksTest, AControlNamedAllIsOneControl) {
    struct Case {
        const char* pszLinked;  // the name the "All" control is linked under
        const char* pszAsked;   // the name later calls use
    };
    for (const Case& c : {Case{"ALL", "All"}, Case{"All", "all"}, Case{"all", "ALL"}}) {
        SCOPED_TRACE(c.pszLinked);
        CZARN_Data variable(nullptr, "MIX", 0);
        FakeControl meter, all;
        ASSERT_EQ(variable.AddLinkControl("METER", meter.AsLink()), TRUE);
        EXPECT_EQ(variable.IsControlLinked(c.pszAsked), FALSE);
        EXPECT_EQ(variable.AddLinkControl(c.pszLinked, all.AsLink()), TRUE);
        EXPECT_EQ(variable.IsControlLinked(c.pszAsked), TRUE);

        variable.InitLinkControl(c.pszAsked);  // that control only
        ASSERT_EQ(all.calls.size(), 1u);
        EXPECT_EQ(all.calls[0].strKind, "init");
        EXPECT_TRUE(meter.calls.empty());

        variable.UpdateLinkControl(c.pszAsked, false);  // every control
        EXPECT_EQ(all.calls.size(), 2u);
        EXPECT_EQ(meter.calls.size(), 1u);

        EXPECT_EQ(variable.RemoveLinkControl(c.pszAsked), TRUE);  // that link only
        EXPECT_EQ(variable.IsControlLinked(c.pszAsked), FALSE);
        EXPECT_EQ(variable.IsControlLinked("Meter"), TRUE);
    }
}

TEST_F(CZARN_DataLinksTest, OnlyTheNamedControlIsCalled) {
    var.AddLinkControl("A", first.AsLink());
    var.AddLinkControl("B", second.AsLink());
    var.UpdateLinkControl("b", false);
    var.InitLinkControl("B");
    var.UpdateLinkControl("C", false);
    EXPECT_TRUE(first.calls.empty());
    EXPECT_EQ(second.calls.size(), 2u);
}

TEST_F(CZARN_DataLinksTest, NullControlIsKeptButNeverCalled) {
    EXPECT_EQ(var.AddLinkControl("Ghost", nullptr), TRUE);
    EXPECT_TRUE(var.IsLinked());
    EXPECT_EQ(var.IsControlLinked("ghost"), TRUE);
    EXPECT_EQ(var.AddLinkControl("Ghost", first.AsLink()), FALSE);
    // Reaching the null control must not crash; the processor still gets the values.
    var.UpdateLinkControl("Ghost", true);
    var.UpdateLinkControl("All", false);
    var.InitLinkControl("All");
    EXPECT_TRUE(first.calls.empty());
    EXPECT_EQ(comm.writes.size(), 1u);
    EXPECT_EQ(var.RemoveLinkControl("GHOST"), TRUE);
}

TEST_F(CZARN_DataLinksTest, ControlsReceiveNameIndexAndEveryValueHeld) {
    const LONG alValues[] = {10, -20, 30, 40};
    struct Case {
        SHORT sIndex;
        int nCount;
        std::vector<LONG> expected;
    };
    const Case cases[] = {
        {0, 0, {0}},  // a fresh variable shows its one zero
        {-1, 4, {10, -20, 30, 40}},
        {2, 3, {10, -20, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nCount);
        CZARN_Data array(nullptr, "GAINS", c.sIndex);
        FakeControl control;
        array.AddLinkControl("Table", control.AsLink());
        array.SetValues(alValues, c.nCount, 0);
        array.UpdateLinkControl("Table", false);
        array.InitLinkControl("Table");
        ASSERT_EQ(control.calls.size(), 2u);
        EXPECT_EQ(control.calls[0].strVarName, "GAINS");
        EXPECT_EQ(control.calls[0].values, c.expected);
        EXPECT_EQ(control.calls[1].strVarName, "GAINS");
        EXPECT_EQ(control.calls[1].sIndex, c.sIndex);
        EXPECT_EQ(control.calls[1].values, c.expected);
    }
}

TEST_F(CZARN_DataLinksTest, ValueSizeSetByTheSystemIsShownPaddedWithZeros) {
    var.m_dwValueSize = 3;  // an array declared longer than what was written so far
    var.AddLinkControl("A", first.AsLink());
    var.UpdateLinkControl("A", false);
    ASSERT_EQ(first.calls.size(), 1u);
    EXPECT_EQ(first.calls[0].values, (std::vector<LONG>{0, 0, 0}));
}

TEST_F(CZARN_DataLinksTest, ControlUnlinkedDuringTheWalkIsNotCalled) {
    var.AddLinkControl("A", first.AsLink());
    var.AddLinkControl("B", second.AsLink());
    var.AddLinkControl("C", third.AsLink());
    first.onCall = [this] { var.RemoveLinkControl("B"); };
    var.UpdateLinkControl("All", false);
    EXPECT_EQ(first.calls.size(), 1u);
    EXPECT_TRUE(second.calls.empty());
    EXPECT_EQ(third.calls.size(), 1u);
}

TEST_F(CZARN_DataLinksTest, ValuesShownStayWhatTheyWereWhenAControlWritesMeanwhile) {
    var.AddLinkControl("A", first.AsLink());
    var.AddLinkControl("B", second.AsLink());
    // Growing the storage from inside a call must not leave the next control a stale array.
    first.onCall = [this] { var.SetSingleValue(5, 1000); };
    var.UpdateLinkControl("All", false);
    ASSERT_EQ(second.calls.size(), 1u);
    EXPECT_EQ(second.calls[0].values, std::vector<LONG>{0});
    EXPECT_EQ(var.m_dwValueSize, 1001u);
}

TEST_F(CZARN_DataLinksTest, SendToHardwareOncePerCallWithTheLowBytes) {
    var.m_sLocation = 0x1203;      // only the low byte is the location
    var.m_dwAddress = 0xABCD1234;  // only the low word is the address
    var.m_sValueCount = static_cast<SHORT>(4);
    const LONG alValues[] = {0x1FF, -1, 0x80, 7};
    var.SetValues(alValues, 4, 0);
    var.AddLinkControl("A", first.AsLink());
    var.AddLinkControl("B", second.AsLink());

    var.UpdateLinkControl("All", true);
    ASSERT_EQ(comm.writes.size(), 1u);
    EXPECT_EQ(comm.writes[0].nLocation, 0x03);
    EXPECT_EQ(comm.writes[0].nAddress, 0x1234);
    EXPECT_EQ(comm.writes[0].bytes, (std::vector<BYTE>{0xFF, 0xFF, 0x80, 0x07}));
    EXPECT_EQ(comm.nWithoutHolder, 0) << "the layer may store a result: it gets room for one";
    EXPECT_EQ(first.calls.size(), 1u);
    EXPECT_EQ(second.calls.size(), 1u);

    var.UpdateLinkControl("All", false);
    var.InitLinkControl("All");
    EXPECT_EQ(comm.writes.size(), 1u);
}

TEST_F(CZARN_DataLinksTest, SendToHardwareWithoutMatchingControlOrLayer) {
    var.UpdateLinkControl("Nobody", true);
    EXPECT_EQ(comm.writes.size(), 1u);

    CZARN_Data offline(nullptr, "OFFLINE", 0);
    offline.AddLinkControl("A", first.AsLink());
    offline.UpdateLinkControl("A", true);  // no communication layer: shown, not sent
    EXPECT_EQ(first.calls.size(), 1u);
}

// A polling pass refreshes a one-value variable with one control by "All" without collecting the
// controls first; the control must get the same call, a copy of the value, and may unlink itself.
TEST_F(CZARN_DataLinksTest, OneControlOfAOneValueVariableIsShownByAll) {
    var.SetSingleValue(42, 0);
    var.AddLinkControl("Meter", first.AsLink());
    first.onCall = [this] { var.SetSingleValue(7, 0); };
    for (const char* pszAll : {"All", "aLL"}) {
        SCOPED_TRACE(pszAll);
        first.calls.clear();
        var.SetSingleValue(42, 0);
        var.UpdateLinkControl(pszAll, false);
        ASSERT_EQ(first.calls.size(), 1u);
        EXPECT_EQ(first.calls[0].strKind, "show");
        EXPECT_EQ(first.calls[0].strVarName, "SPEED");
        EXPECT_EQ(first.calls[0].values, std::vector<LONG>{42});
        EXPECT_EQ(var.GetValue(0), 7);
    }
    first.onCall = [this] { var.RemoveLinkControl("Meter"); };
    var.UpdateLinkControl("All", false);
    EXPECT_FALSE(var.IsLinked());
    var.UpdateLinkControl("All", false);
    EXPECT_EQ(first.calls.size(), 2u);
    EXPECT_TRUE(comm.writes.empty());
}

}  // namespace
