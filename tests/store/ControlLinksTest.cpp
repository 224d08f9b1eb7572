// Linking host controls to variables, and the three messages a linked control sends.
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>

#include "control/DataManagerMessages.h"
#include "platform/core/MemoryException.h"
#include "platform/loop/MessageLoop.h"
#include "tests/support/ControlFixture.h"
#include "tests/support/FakeCommunicationLayer.h"
#include "tests/support/FakeLinkedControl.h"

namespace zarn::test {
namespace {

class ControlLinks : public ControlFixture {
protected:
    // The control's name travels in WPARAM and the variable's in LPARAM, both as bare pointers.
    // SendMessageA returns only after the message was handled, so a literal or a c_str() result
    // lives long enough; posting the same pointers would not give that guarantee.
    LRESULT Send(UINT uMessage, const char* pszControl, const char* pszVariable) {
        return SendMessageA(ctrl->GetSafeHwnd(), uMessage, reinterpret_cast<WPARAM>(pszControl),
                            reinterpret_cast<LPARAM>(pszVariable));
    }
    // The lock must be held whenever a variable calls out to a linked control.
    void WatchLock(FakeLinkedControl& control) {
        // The check runs inside the fake's own call, so it sees the lock at that moment. A depth
        // of exactly 1 fails both for a lock let go too early and for one entered twice. Setting
        // onCall replaces whatever handler the fake had.
        control.onCall = [this] { EXPECT_EQ(zplat::CriticalSectionDepth(&ctrl->m_csAccess), 1); };
    }

    FakeLinkedControl meter;
    FakeLinkedControl knob;
};

// The result 0 stands for a new link and 1 for a control that was linked already. Both names are
// compared without regard to case, so "Meter", "METER" and "meter" on "gain" count as one link.
TEST_F(ControlLinks, LinkingTwiceGivesZeroThenOneAndKeepsTheFirstPointer) {
    ctrl->AddVariable("GAIN");
    EXPECT_EQ(ctrl->LinkToVariable("gain", 7, "Meter", meter.AsLinkPointer()), 0);
    EXPECT_EQ(ctrl->LinkToVariable("GAIN", 7, "METER", knob.AsLinkPointer()), 1);  // same control, other case
    EXPECT_EQ(ctrl->LinkToVariable("Gain", 7, "meter", knob.AsLinkPointer()), 1);

    // The results alone don't tell which pointer was kept; one update does, since it lands in the
    // fake whose pointer is stored.
    EXPECT_EQ(Send(UM_UPDATEDATA, "meter", "gain"), 0);
    EXPECT_EQ(meter.shown.size(), 1u);
    EXPECT_TRUE(knob.shown.empty());  // the second pointer was dropped
    ExpectLockReleased();
}

// Unlike detaching or sending a message, linking to an absent name adds the variable. The index
// counts only at that creation: -1 is stored, and the later link with 5 leaves it at -1.
TEST_F(ControlLinks, LinkingAnUnknownNameCreatesTheVariableWithTheGivenIndex) {
    EXPECT_EQ(ctrl->LinkToVariable("fresh", -1, "meter", meter.AsLinkPointer()), 0);
    // ASSERT ends the test here on null, because the lines below dereference the result.
    ASSERT_NE(Variable("FRESH"), nullptr);
    EXPECT_EQ(Variable("FRESH")->GetIndex(), -1);
    EXPECT_TRUE(Variable("FRESH")->IsControlLinked("METER"));

    // Later links ignore their index.
    EXPECT_EQ(ctrl->LinkToVariable("FRESH", 5, "knob", knob.AsLinkPointer()), 0);
    EXPECT_EQ(Variable("FRESH")->GetIndex(), -1);
    EXPECT_EQ(ctrl->m_mapVariables.GetCount(), 1);
}

TEST_F(ControlLinks, OnlyLinkToVariableWritesATraceLine) {
    // Drops what the set-up logged, so the list compared at the end holds the lines of these four
    // calls alone.
    log.Clear();
    ctrl->LinkToVariable("V", 0, "c", meter.AsLinkPointer());
    ctrl->DetachToVariable("V", "c");
    Send(UM_UPDATEDATA, "c", "V");
    Send(UM_INITCONTROL, "c", "V");
    // Comparing the whole list fails for an extra line as well as for a missing one.
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"CZARN_DataManagerCtrl::LinkToVariable"});
}

TEST_F(ControlLinks, DetachingRemovesOnlyThatLinkAndKeepsTheVariable) {
    ctrl->LinkToVariable("V", 0, "meter", meter.AsLinkPointer());
    ctrl->LinkToVariable("V", 0, "knob", knob.AsLinkPointer());
    ctrl->DetachToVariable("v", "METER");
    // Sent to "All" rather than to one name, so a link to the meter that survived the detach would
    // show up as an entry in meter.shown.
    Send(UM_UPDATEDATA, "All", "V");
    EXPECT_TRUE(meter.shown.empty());
    EXPECT_EQ(knob.shown.size(), 1u);

    ctrl->DetachToVariable("V", "knob");
    EXPECT_NE(Variable("V"), nullptr);  // the variable stays without links
    EXPECT_FALSE(Variable("V")->IsLinked());
    ExpectLockReleased();
}

// "All" means every control only when a control asks for an update; a host control of that name
// is linked, initialised and detached like any other.
TEST_F(ControlLinks, AControlNamedAllLinksAndDetachesAlone) {
    FakeLinkedControl all;
    ctrl->LinkToVariable("V", 0, "meter", meter.AsLinkPointer());
    EXPECT_EQ(ctrl->LinkToVariable("V", 0, "All", all.AsLinkPointer()), 0);
    // The name is already linked under another case, so the knob's pointer is refused with 1. The
    // check near the end, that the knob was never shown anything, confirms that it was not stored.
    EXPECT_EQ(ctrl->LinkToVariable("v", 0, "ALL", knob.AsLinkPointer()), 1);

    // Here "all" is matched as a plain name: the control linked under it is initialised and the
    // meter is not.
    Send(UM_INITCONTROL, "all", "V");
    EXPECT_EQ(all.initialised.size(), 1u);
    EXPECT_TRUE(meter.initialised.empty());
    // For an update the same word covers both links, so each of the two controls is shown the
    // values once.
    Send(UM_UPDATEDATA, "All", "V");
    EXPECT_EQ(all.shown.size(), 1u);
    EXPECT_EQ(meter.shown.size(), 1u);

    ctrl->DetachToVariable("V", "aLL");
    EXPECT_FALSE(Variable("V")->IsControlLinked("ALL"));
    EXPECT_TRUE(Variable("V")->IsControlLinked("METER"));
    // No control named "All" is linked any more, yet the word still reaches the rest: the meter's
    // count goes from 1 to 2 while the detached control stays at 1.
    Send(UM_UPDATEDATA, "All", "V");
    EXPECT_EQ(all.shown.size(), 1u);
    EXPECT_EQ(meter.shown.size(), 2u);
    EXPECT_TRUE(knob.shown.empty());
    ExpectLockReleased();
}

TEST_F(ControlLinks, DetachingAnAbsentVariableOrUnlinkedControlChangesNothing) {
    ctrl->LinkToVariable("V", 0, "meter", meter.AsLinkPointer());
    ctrl->DetachToVariable("absent", "meter");
    ctrl->DetachToVariable("V", "never linked");
    // A count of 1 shows that detaching from "absent" did not create it, as linking would have.
    EXPECT_EQ(ctrl->m_mapVariables.GetCount(), 1);
    EXPECT_TRUE(Variable("V")->IsControlLinked("METER"));
    ExpectLockReleased();
}

TEST_F(ControlLinks, TheMessagesReachTheControlNamedInTheSendersCase) {
    ctrl->AddVariable("LEVEL");
    // Fills positions 0 and 1, so both messages must hand over {12, 34} in that order.
    ctrl->SetSingleValue("", "LEVEL", 12, 0);
    ctrl->SetSingleValue("", "LEVEL", 34, 1);
    ctrl->LinkToVariable("LEVEL", 0, "MainMeter", meter.AsLinkPointer());
    WatchLock(meter);

    Send(UM_UPDATEDATA, "mainmeter", "level");
    ASSERT_EQ(meter.shown.size(), 1u);
    // The control is told the variable's name as it was added, not the sender's spelling "level".
    EXPECT_EQ(meter.shown[0].strVarName, "LEVEL");
    EXPECT_EQ(meter.shown[0].values, (std::vector<LONG>{12, 34}));

    Send(UM_INITCONTROL, "MAINMETER", "Level");
    ASSERT_EQ(meter.initialised.size(), 1u);
    EXPECT_EQ(meter.initialised[0].sIndex, 0);
    EXPECT_EQ(meter.initialised[0].values, (std::vector<LONG>{12, 34}));
    ExpectLockReleased();
}

TEST_F(ControlLinks, Send2HardAlsoSendsTheValuesToTheProcessor) {
    FakeCommunicationLayer processor;
    ctrl->m_pCommunicationLayer = &processor;
    ctrl->AddVariable("OUT");
    Variable("OUT")->m_sLocation = 0x102;  // low 8 bits go to the processor
    Variable("OUT")->m_dwAddress = 0x1ABCD;
    // The count sets how many bytes are sent, one for each value.
    Variable("OUT")->m_sValueCount = static_cast<SHORT>(2);
    // Each value is cut to its low byte on the way out: 0x1FF becomes 0xFF and -2 becomes 0xFE.
    // The address is cut in the same way, to 16 bits, so 0x1ABCD arrives as 0xABCD.
    ctrl->SetSingleValue("", "OUT", 0x1FF, 0);
    ctrl->SetSingleValue("", "OUT", -2, 1);
    ctrl->LinkToVariable("OUT", 0, "knob", knob.AsLinkPointer());

    // The plain update comes first to show that it writes nothing to the processor; the single
    // write found below therefore belongs to the second message.
    Send(UM_UPDATEDATA, "knob", "OUT");
    EXPECT_TRUE(processor.writes.empty());
    Send(UM_UPDATEDATASEND2HARD, "Knob", "OUT");
    ASSERT_EQ(processor.writes.size(), 1u);
    EXPECT_EQ(processor.writes[0].nLocation, 0x02);
    EXPECT_EQ(processor.writes[0].nAddress, 0xABCD);
    EXPECT_EQ(processor.writes[0].bytes, (std::vector<BYTE>{0xFF, 0xFE}));
    // Two entries, because the message that writes to the processor also shows the values at the
    // control.
    EXPECT_EQ(knob.shown.size(), 2u);
}

// The processor keeps the variable's own bytes only: its neighbour at the next address keeps
// its bytes whatever the variable holds.
TEST_F(ControlLinks, Send2HardWritesExactlyTheVariablesOwnBytes) {
    struct Case {
        const char* pszName;
        std::vector<LONG> held;                 // what the host wrote, from position 0
        SHORT sValueCount;                      // the variable's size in processor memory
        std::optional<std::vector<BYTE>> sent;  // nullopt: nothing sent
    };
    // The declared size decides, not the number of values held. Four held values with size 2 send
    // {1, 2}; one held value with size 3 is filled up to {9, 0, 0}; a size of zero or below sends
    // nothing at all, not an empty write.
    const Case cases[] = {
        {"host wrote past the size", {1, 2, 3, 4}, 2, std::vector<BYTE>{1, 2}},
        {"redescribed smaller", {5, 6, 7}, 1, std::vector<BYTE>{5}},
        {"size beyond what is held", {9}, 3, std::vector<BYTE>{9, 0, 0}},
        {"exactly its size", {0x101, 0x2FE}, 2, std::vector<BYTE>{0x01, 0xFE}},
        {"size zero", {1, 2}, 0, std::nullopt},
        {"negative size", {1, 2}, -4, std::nullopt},
    };
    FakeCommunicationLayer processor;
    ctrl->m_pCommunicationLayer = &processor;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // The row's position in the array gives a fresh name (OUT_0, OUT_1 and so on), so no row
        // inherits values from the one before.
        const std::string strName = std::string("OUT_") + std::to_string(&c - cases);
        ctrl->AddVariable(strName.c_str());
        CZARN_Data& out = *Variable(strName.c_str());
        out.m_sLocation = 4;
        out.m_dwAddress = 0x100;
        out.SetValues(c.held.data(), static_cast<int>(c.held.size()), 0);
        // Set after the values, so the row's size is the one in force when the message arrives.
        out.m_sValueCount = c.sValueCount;
        // The neighbour's bytes lie right behind the variable's.
        processor.PresetMemory(4, 0x100, std::vector<BYTE>(8, 0xEE));
        // The log of writes is shared by the rows; without this the count of 1 below would fail
        // from the second write on.
        processor.writes.clear();

        // No control is linked in this test, and the write is still expected: sending to the
        // processor does not depend on the sender being linked.
        Send(UM_UPDATEDATASEND2HARD, "knob", strName.c_str());

        if (!c.sent) {
            EXPECT_TRUE(processor.writes.empty());
            for (int i = 0; i < 8; ++i) EXPECT_EQ(processor.MemoryAt(4, 0x100 + i), 0xEE) << i;
            continue;
        }
        ASSERT_EQ(processor.writes.size(), 1u);
        EXPECT_EQ(processor.writes[0].bytes, *c.sent);
        const int nSent = static_cast<int>(c.sent->size());
        for (int i = 0; i < nSent; ++i) EXPECT_EQ(processor.MemoryAt(4, 0x100 + i), (*c.sent)[i]) << i;
        // Checks the bytes behind the write. With two bytes sent, offsets 2 to 7 must still hold
        // the preset 0xEE.
        for (int i = nSent; i < 8; ++i) EXPECT_EQ(processor.MemoryAt(4, 0x100 + i), 0xEE) << i;
    }
    ExpectLockReleased();
}

TEST_F(ControlLinks, MessagesForAbsentVariablesOrWithZeroAddressesDoNothing) {
    ctrl->LinkToVariable("V", 0, "meter", meter.AsLinkPointer());
    struct Case {
        const char* pszControl;
        const char* pszVariable;
    };
    // Three messages with four pairs of names give twelve sends. Each must return 0 and leave the
    // lock free, so the lock is checked inside the loop.
    for (UINT uMessage : {UM_UPDATEDATA, UM_UPDATEDATASEND2HARD, UM_INITCONTROL}) {
        for (const Case& c :
             {Case{"meter", "absent"}, Case{nullptr, "V"}, Case{"meter", nullptr}, Case{nullptr, nullptr}}) {
            EXPECT_EQ(Send(uMessage, c.pszControl, c.pszVariable), 0);
            ExpectLockReleased();
        }
    }
    EXPECT_TRUE(meter.shown.empty());
    EXPECT_TRUE(meter.initialised.empty());
    // The messages naming "absent" must not have created it.
    EXPECT_EQ(ctrl->m_mapVariables.GetCount(), 1);
}

// Some C runtimes print a null string as "(null)". If the control turned the zero address into
// text that way, it would find this variable; the test keeps null apart from that name.
TEST_F(ControlLinks, AVariableNamedNullIsNotReachedByAZeroAddress) {
    ctrl->LinkToVariable("(null)", 0, "meter", meter.AsLinkPointer());
    Send(UM_UPDATEDATA, "meter", nullptr);
    EXPECT_TRUE(meter.shown.empty());
}

// A failure while the variable is entered in the map comes back as the result -1, whereas a
// failure to create the object is thrown. In both cases no variable remains and the lock is
// released.
TEST_F(ControlLinks, OutOfMemoryWhileEnteringTheVariableGivesMinusOne) {
    zplat::FailAllocation(zplat::AllocSite::Collection);
    EXPECT_EQ(ctrl->LinkToVariable("NEW", 0, "meter", meter.AsLinkPointer()), -1);
    EXPECT_EQ(Variable("NEW"), nullptr);
    ExpectLockReleased();
}

TEST_F(ControlLinks, FailingToCreateTheVariableReachesTheHostAsAnException) {
    zplat::FailAllocation(zplat::AllocSite::Object);
    EXPECT_THROW(ctrl->LinkToVariable("NEW", 0, "meter", meter.AsLinkPointer()), CMemoryException);
    EXPECT_EQ(Variable("NEW"), nullptr);
    ExpectLockReleased();
    // The same call succeeds without disarming anything, so the armed failure was used up by the
    // first attempt and left no trace of the name.
    EXPECT_EQ(ctrl->LinkToVariable("NEW", 0, "meter", meter.AsLinkPointer()), 0);
}

TEST_F(ControlLinks, ASenderOnAnotherThreadIsServedOnTheControlsThread) {
    zplat::SystemClock realTime;  // a manual clock would let the wait's deadline pass at once
    zplat::ScopedClock useRealTime(realTime);
    ctrl->LinkToVariable("V", 0, "meter", meter.AsLinkPointer());
    const auto owner = std::this_thread::get_id();
    std::thread::id servedOn;
    meter.onCall = [&] { servedOn = std::this_thread::get_id(); };
    // Atomic because the owner's loop reads it while the sender's thread writes it. lResult can be
    // a plain variable, as it is read only after the join.
    std::atomic<bool> bDone{false};
    LRESULT lResult = -1;
    std::thread sender([&] {
        lResult = Send(UM_UPDATEDATA, "meter", "V");
        // Set before the message is posted, so the loop finds it true when that message wakes it.
        bDone = true;
        PostMessageA(ctrl->GetSafeHwnd(), WM_NULL, 0, 0);  // wakes the owner's loop to see it
    });
    // The owner has to run its loop here: a message sent from another thread is handled only when
    // the receiving thread processes messages. Joining first would leave both threads waiting for
    // each other. The bound of 60000 ms turns a lost message into a failed expectation.
    EXPECT_TRUE(zplat::RunUntil([&] { return bDone.load(); }, zplat::Duration(60000)));
    sender.join();
    EXPECT_EQ(lResult, 0);
    EXPECT_EQ(servedOn, owner);
    ASSERT_EQ(meter.shown.size(), 1u);
}

}  // namespace
}  // namespace zarn::test
