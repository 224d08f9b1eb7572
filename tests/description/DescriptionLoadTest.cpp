// ExtractVariableFromCsvData: the registry a description builds, the first read, the message box
// and the start timer.
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "control/DataManagerTimers.h"
#include "outside/CZARN_Dialog.h"
#include "outside/CZARN_Group.h"
#include "platform/core/MemoryException.h"
#include "platform/loop/MessageLoop.h"
#include "tests/support/ExampleDescription.h"
#include "tests/support/FakeLinkedControl.h"
#include "tests/support/ReadingFixture.h"

namespace zarn::test {
namespace {

constexpr const char* kExample = kExampleDescription;

// Adds typed access to the groups. The control, the processor that answers reads and the host's
// tools come from the base fixture.
class DescriptionLoad : public ReadingFixture {
protected:
    // The array holds untyped pointers, hence the cast. An empty slot gives null, and the slot
    // must exist, so tests check the array's size before relying on it.
    CZARN_Group* Group(INT_PTR nSlot) const {
        return static_cast<CZARN_Group*>(ctrl->m_arrGroups.GetAt(nSlot));
    }
};

// The blocks are scripted before the load because the load itself does the first read, one request
// for each group in slot order.
TEST_F(DescriptionLoad, TheExampleGivesGroupsVariablesValuesAndOffsets) {
    processor.Script(Block({10, 20, 30, 40}));
    processor.Script(Block({7, 8, 9}));
    Load(kExample);

    // ASSERT, not EXPECT, because the lines below go through the pointers of both slots.
    ASSERT_EQ(ctrl->m_arrGroups.GetSize(), 2);
    EXPECT_EQ(Group(0)->GetName(), "VUMeters");
    EXPECT_EQ(Group(0)->GetStartLocation(), 1);
    EXPECT_EQ(Group(0)->GetStartAdress(), 256u);
    EXPECT_EQ(Group(0)->GetSize(), 4u);
    EXPECT_EQ(Group(1)->GetName(), "Preset");

    EXPECT_EQ(ctrl->m_mapVariables.GetCount(), 4);
    EXPECT_EQ(Values("LEFT"), (std::vector<LONG>{10, 20}));
    EXPECT_EQ(Values("RIGHT"), (std::vector<LONG>{30, 40}));
    EXPECT_EQ(Values("NUMBER"), (std::vector<LONG>{7}));
    EXPECT_EQ(Values("LABEL"), (std::vector<LONG>{8, 9}));
    // An offset is the sum of the sizes placed earlier in the same group: LEFT has two values, so
    // RIGHT starts at byte 2 and takes 30 and 40. LABEL follows the single byte of NUMBER.
    EXPECT_EQ(Variable("LEFT")->m_wGroupOffset, 0);
    EXPECT_EQ(Variable("RIGHT")->m_wGroupOffset, 2);
    EXPECT_EQ(Variable("LABEL")->m_wGroupOffset, 1);
    EXPECT_EQ(Variable("RIGHT")->m_dwAddress, 258u);
    EXPECT_EQ(Variable("RIGHT")->m_sLocation, 1);
    // A variable with one value has index 0; one with several has -1.
    EXPECT_EQ(Variable("NUMBER")->GetIndex(), 0);  // one value
    EXPECT_EQ(Variable("LEFT")->GetIndex(), -1);
    EXPECT_EQ(Variable("LEFT")->m_pCommunicationLayer, &processor);

    ASSERT_EQ(processor.requests.size(), 2u);
    EXPECT_EQ(processor.requests[0].nLocation, 1);
    EXPECT_EQ(processor.requests[0].nAddress, 256);
    EXPECT_EQ(processor.requests[0].nSize, 4);
    // The expected length comes from the variables: 2 for LEFT and 2 for RIGHT.
    EXPECT_EQ(Group(0)->m_dwExpectedLength, 4u);
}

TEST_F(DescriptionLoad, TheFirstReadPushesValuesToLinkedControls) {
    FakeLinkedControl meter;
    // The link is made before the description names the variable, and the load must keep it. One
    // entry in shown means that the first read pushed the values once.
    ctrl->LinkToVariable("LEFT", 0, "meter", meter.AsLinkPointer());
    processor.Script(Block({10, 20, 30, 40}));
    Load(kExample);
    ASSERT_EQ(meter.shown.size(), 1u);
    EXPECT_EQ(meter.shown[0].values, (std::vector<LONG>{10, 20}));
}

// The location keeps its low 8 bits, 258 - 256 = 2. Address and size keep their low 16: 65537
// becomes 1 and 65539 becomes 3.
TEST_F(DescriptionLoad, GroupReadsPassTheLowBitsOfLocationAddressAndSize) {
    Load(":GROUPS;\n0;G;258;65537;65539\n");
    ASSERT_EQ(processor.requests.size(), 1u);
    EXPECT_EQ(processor.requests[0].nLocation, 2);
    EXPECT_EQ(processor.requests[0].nAddress, 1);
    EXPECT_EQ(processor.requests[0].nSize, 3);
}

TEST_F(DescriptionLoad, RecordsApplyInLineOrder) {
    // The variable comes before its group: it joins none and gets nothing from the processor.
    processor.fallback = Block({5, 5, 5});
    // EARLY names slot 0 while that slot is still empty. The group that fills it later does not
    // take the variable in.
    Load(":VARS;\nEARLY;1;0;0;0;0\n:GROUPS;\n0;G;0;0;3\n:VARS;\nLATE;1;0;0;0;0\n");
    EXPECT_EQ(Group(0)->GetElementCount(), 1);
    EXPECT_EQ(Values("EARLY"), (std::vector<LONG>{0}));
    EXPECT_EQ(Values("LATE"), (std::vector<LONG>{5}));
}

// Variable names are upper-cased, so X and x are the same variable. The second record overwrites
// its address, location and size and places it in group 1 as well.
TEST_F(DescriptionLoad, AVariableNamedTwiceIsOneObjectPlacedTwice) {
    processor.fallback = Block({1, 2, 3, 4, 5, 6});
    Load(":GROUPS;\n0;A;0;0;6\n1;B;0;0;6\n:VARS;\nX;1;1;10;0;0\nx;2;3;30;1;4\n");
    EXPECT_EQ(ctrl->m_mapVariables.GetCount(), 1);
    // One pointer serves for all checks, which shows that both groups hold the same object and no
    // copy.
    CZARN_Data* pX = Variable("X");
    EXPECT_EQ(pX->m_dwAddress, 30u);
    EXPECT_EQ(pX->m_sLocation, 3);
    EXPECT_EQ(pX->m_sValueCount, 2);
    EXPECT_EQ(Group(0)->GetFirstElement(), pX);  // it stays in the first group
    EXPECT_EQ(Group(1)->GetFirstElement(), pX);
    EXPECT_EQ(Group(0)->m_dwExpectedLength, 2u);  // its new size counts there too
}

// The first group leaves the slot but is kept in a list of its own, since A is still its element.
// Only groups in slots are read, so A keeps 0 while B gets the 9.
TEST_F(DescriptionLoad, ALaterGroupTakesTheSlotAndTheEarlierIsKeptButNotRead) {
    processor.fallback = Block({9, 9, 9, 9});
    Load(":GROUPS;\n0;Old;1;0;4\n:VARS;\nA;1;0;0;0;0\n:GROUPS;\n0;New;2;0;4\n:VARS;\nB;1;0;0;0;0\n");
    EXPECT_EQ(Group(0)->GetName(), "New");
    ASSERT_EQ(processor.requests.size(), 1u);
    EXPECT_EQ(processor.requests[0].nLocation, 2);
    EXPECT_EQ(Values("A"), (std::vector<LONG>{0}));
    EXPECT_EQ(Values("B"), (std::vector<LONG>{9}));
    ASSERT_EQ(ctrl->m_arrRetiredGroups.GetSize(), 1);
    auto* pOld = static_cast<CZARN_Group*>(ctrl->m_arrRetiredGroups.GetAt(0));
    EXPECT_EQ(pOld->GetName(), "Old");
    EXPECT_EQ(pOld->GetFirstElement(), Variable("A"));
    // Destroying the control frees the old group once (leak and double-free checkers watch).
}

// Slot 5 makes the array six long with null in slots 0 to 4. A names the empty slot 3 and joins
// nothing. A group of size 0 is still requested once.
TEST_F(DescriptionLoad, SparseSlotsStayEmptyAndAreSkipped) {
    Load(":GROUPS;\n5;G;0;0;0\n:VARS;\nA;1;0;0;3;0\n");
    EXPECT_EQ(ctrl->m_arrGroups.GetSize(), 6);
    for (INT_PTR i = 0; i < 5; ++i) EXPECT_EQ(ctrl->m_arrGroups.GetAt(i), nullptr);
    EXPECT_EQ(processor.requests.size(), 1u);
    EXPECT_EQ(Group(5)->GetElementCount(), 0);
}

// A group index that is negative or from 65536 up makes no slot, so a single line cannot make the
// array huge. The variables are created all the same; a bad group index or position only keeps
// them out of a group.
TEST_F(DescriptionLoad, IndicesThatWouldExhaustMemoryOrNameNoSlotAreHandled) {
    processor.fallback = Block({1, 2});
    Load(
        ":GROUPS;\n-1;Neg;0;0;0\n65536;Huge;0;0;0\n2147483647;Max;0;0;0\n0;G;0;0;2\n"
        ":VARS;\nFAR;1;0;0;99;0\nNEG;1;0;0;-1;0\nOK;1;0;0;0;0\nBADPOS;1;0;0;0;-5\nHUGEPOS;1;0;0;0;65536\n"
        "TOPPOS;1;0;0;0;65535\n");
    EXPECT_EQ(ctrl->m_arrGroups.GetSize(), 1);  // only the readable group record made a slot
    for (const char* pszName : {"FAR", "NEG", "OK", "BADPOS", "HUGEPOS", "TOPPOS"})
        EXPECT_NE(Variable(pszName), nullptr);
    // 65535 is the highest position accepted, and 65536 is refused.
    EXPECT_EQ(Group(0)->GetElementCount(), 2);  // OK and TOPPOS
    EXPECT_EQ(Values("OK"), (std::vector<LONG>{1}));
    // Positions give an order, not a byte offset: with nothing between, TOPPOS follows OK directly
    // and gets the second byte.
    EXPECT_EQ(Values("TOPPOS"), (std::vector<LONG>{2}));
}

TEST_F(DescriptionLoad, AShortBlockGivesValuesOnlyForTheBytesItHas) {
    // Values set before the load make it visible which ones the read leaves alone.
    ctrl->AddVariable("B");
    ctrl->SetSingleValue("", "B", 55, 1);
    ctrl->AddVariable("C");
    ctrl->SetSingleValue("", "C", 66, 0);
    ctrl->SetSingleValue("", "C", 77, 1);
    // Three bytes for a layout of six: A takes bytes 0 and 1, B gets byte 2 but not byte 3, and C,
    // which starts at 4, gets none.
    processor.Script(Block({10, 20, 30}));
    Load(":GROUPS;\n0;G;0;0;6\n:VARS;\nA;2;0;0;0;0\nB;2;0;0;0;1\nC;2;0;0;0;2\n");
    EXPECT_EQ(Values("A"), (std::vector<LONG>{10, 20}));
    EXPECT_EQ(Values("B"), (std::vector<LONG>{30, 55}));  // where the block has no bytes, values stay
    EXPECT_EQ(Values("C"), (std::vector<LONG>{66, 77}));
    EXPECT_EQ(Variable("B")->m_wGroupOffset, 2);
    EXPECT_EQ(Variable("C")->m_wGroupOffset, 4);  // offsets still follow the layout
}

// Without the host's tools there is no layer to read through and no message box, but the registry
// is built and the start timer runs.
TEST_F(DescriptionLoad, NoCommonToolsStillReadsTheDescriptionAndArmsTheTimer) {
    ctrl->SetCommonTools(0);
    Load(kExample);
    EXPECT_EQ(ctrl->m_mapVariables.GetCount(), 4);
    EXPECT_EQ(Variable("LEFT")->m_pCommunicationLayer, nullptr);
    EXPECT_TRUE(processor.requests.empty());
    EXPECT_EQ(ctrl->m_pMessageBox, nullptr);
    zplat::AdvanceTime(zplat::Duration(500));
    EXPECT_EQ(ctrl->TimesOf(kStartTimerId), std::vector<long long>{500});
}

// Missing the layer is not a failed read: offsets and value counts are still set, and the load
// goes on to the message box and the timer.
TEST_F(DescriptionLoad, NoCommunicationLayerReadsNothingAndGoesOn) {
    tools.tools.erase("CommunicationLayer");
    tools.information["MESSAGEBOX"] = "style";
    Load(kExample);
    EXPECT_EQ(ctrl->m_pCommunicationLayer, nullptr);
    EXPECT_EQ(Variable("LEFT")->m_wGroupOffset, 0);
    EXPECT_EQ(Values("RIGHT"), (std::vector<LONG>{0, 0}));
    EXPECT_NE(ctrl->m_pMessageBox, nullptr);
    zplat::AdvanceTime(zplat::Duration(500));
    EXPECT_EQ(ctrl->TimesOf(kStartTimerId).size(), 1u);
}

// A read that returns no block ends the load at once. The steps after the reads are skipped too,
// so neither message box nor start timer appears, although the host names a box.
TEST_F(DescriptionLoad, AReadWithoutBlockEndsTheLoadThere) {
    tools.information["MESSAGEBOX"] = "style";
    processor.Script(NoBlock());
    Load(":GROUPS;\n0;A;0;0;1\n1;B;0;0;1\n:VARS;\nX;1;0;0;1;0\n");
    EXPECT_EQ(processor.requests.size(), 1u);  // B is not read
    EXPECT_EQ(ctrl->m_pMessageBox, nullptr);
    // Four times the timer's 500 ms, so that a timer armed by mistake would have fired.
    zplat::AdvanceTime(zplat::Duration(2000));
    EXPECT_TRUE(ctrl->TimesOf(kStartTimerId).empty());
}

TEST_F(DescriptionLoad, TheLoadAsksTheHostForItsToolsAndDebugSetting) {
    // Drops what was asked before, so the list below holds only this load's questions. Their order
    // is checked as well.
    tools.asked.clear();
    Load("");
    EXPECT_EQ(tools.asked, (std::vector<std::string>{"GetTool:CommunicationLayer", "GetInformation:DEBUG",
                                                     "GetInformation:MESSAGEBOX"}));
}

TEST_F(DescriptionLoad, TheMessageBoxIsReplacedOnlyWhenTheHostNamesOne) {
    tools.information["MESSAGEBOX"] = "first";
    Load("");
    CZARN_Dialog* pFirst = ctrl->m_pMessageBox;
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(pFirst->GetParam(), "first");
    EXPECT_EQ(pFirst->GetCommonTools(), &tools);

    tools.information.erase("MESSAGEBOX");
    Load("");
    // The same pointer shows that the box was kept, not made again with the same parameter.
    EXPECT_EQ(ctrl->m_pMessageBox, pFirst);  // an empty answer keeps it

    tools.information["MESSAGEBOX"] = "second";
    Load("");
    ASSERT_NE(ctrl->m_pMessageBox, nullptr);
    // Compared by parameter because a new box may be given the address of a freed one, so a
    // different pointer could not be relied on.
    EXPECT_EQ(ctrl->m_pMessageBox->GetParam(), "second");
}

// The second load comes at 300 ms. The first period would have ended at 500, but at 799 nothing
// has fired yet; the timer comes once, at 300 + 500 = 800.
TEST_F(DescriptionLoad, TheStartTimerIsArmedAt500msAndRestartedByALaterLoad) {
    Load("");
    zplat::AdvanceTime(zplat::Duration(300));
    Load("");  // restarts the period
    zplat::AdvanceTime(zplat::Duration(499));
    EXPECT_TRUE(ctrl->TimesOf(kStartTimerId).empty());
    zplat::AdvanceTime(zplat::Duration(1));
    EXPECT_EQ(ctrl->TimesOf(kStartTimerId), std::vector<long long>{800});
}

TEST_F(DescriptionLoad, ALaterLoadAddsToTheEarlierOne) {
    FakeLinkedControl meter;
    processor.fallback = Block({1, 2, 3, 4});
    Load(":GROUPS;\n0;A;0;0;2\n:VARS;\nX;2;0;0;0;0\n");
    ctrl->LinkToVariable("X", 0, "meter", meter.AsLinkPointer());
    CZARN_Data* pX = Variable("X");
    // Different bytes from here on, so values left over from the first load cannot pass for new
    // ones.
    processor.fallback = Block({5, 6, 7, 8});
    Load(":GROUPS;\n1;B;0;0;2\n:VARS;\nX;1;4;40;1;0\nY;1;0;0;1;1\n");

    EXPECT_EQ(Variable("X"), pX);  // same object, links kept
    // Linked as "meter" and found as "METER": control names match whatever their case.
    EXPECT_TRUE(pX->IsControlLinked("METER"));
    EXPECT_EQ(pX->m_dwAddress, 40u);
    EXPECT_EQ(Group(0)->GetName(), "A");       // a slot the new description does not name keeps its group
    // One request came from the first load and two from the second, since A still holds its slot.
    EXPECT_EQ(processor.requests.size(), 3u);  // the second load reads A and B
    // X now has one value and lies first in both groups, so each of the two reads gives it 5. Y
    // follows it in B and gets 6.
    EXPECT_EQ(Values("X"), (std::vector<LONG>{5}));
    EXPECT_EQ(Values("Y"), (std::vector<LONG>{6}));
    EXPECT_EQ(pX->m_wGroupOffset, 0);
}

TEST_F(DescriptionLoad, RunningOutOfMemoryStopsTheLoadAndKeepsWhatWasApplied) {
    // Counts object allocations from here on, so the failure must be set directly before the load.
    zplat::FailAllocation(zplat::AllocSite::Object, 3);  // group, first variable, then the second fails
    EXPECT_THROW(ctrl->ExtractVariableFromCsvData(":GROUPS;\n0;G;0;0;2\n:VARS;\nA;1;0;0;0;0\nB;1;0;0;0;1\n"),
                 CMemoryException);
    // The exception leaves from the middle of the load, and the lock must be free again or later
    // calls would block.
    ExpectLockReleased();
    EXPECT_NE(Variable("A"), nullptr);
    EXPECT_EQ(Variable("B"), nullptr);
    EXPECT_EQ(Group(0)->GetElementCount(), 1);
}

// A loaded variable's name is the registry's own copy of its key, not a copy of its own: every
// path that reads the name must find it whole, at any length, wherever the key landed in the
// key store, and whether the variable came from a description or from elsewhere.
class LoadedNames : public DescriptionLoad {
protected:
    // A name of that length in lower case, so the load must upper-case it; the tag makes it unique.
    static std::string LowerName(std::size_t nLength, int nTag) {
        std::string strName = std::to_string(nTag) + "_";
        while (strName.size() < nLength) strName += static_cast<char>('a' + strName.size() % 26);
        strName.resize(nLength);
        return strName;
    }
    static std::string Upper(std::string strName) {
        for (char& ch : strName)
            if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
        return strName;
    }
    // Every variable of the registry: its key, the name it gives and the name a linked control
    // is shown agree.
    void ExpectEveryNameWhole() {
        for (POSITION pos = ctrl->m_mapVariables.GetStartPosition(); pos != nullptr;) {
            CString strKey;
            CObject* pObject = nullptr;
            ctrl->m_mapVariables.GetNextAssoc(pos, strKey, pObject);
            auto* pVariable = static_cast<CZARN_Data*>(pObject);
            ASSERT_NE(pVariable, nullptr) << strKey.GetString();
            EXPECT_EQ(pVariable->GetVarName(), strKey);
            FakeLinkedControl meter;
            pVariable->AddLinkControl("NAME CHECK", static_cast<IZARN_LinkedControl*>(&meter));
            pVariable->UpdateLinkControl("All", false);
            pVariable->RemoveLinkControl("NAME CHECK");
            ASSERT_EQ(meter.shown.size(), 1u);
            EXPECT_EQ(meter.shown[0].strVarName, std::string(strKey.View()));
        }
    }
};

TEST_F(LoadedNames, EveryLengthFromEmptyTo64KiBReadsBackWhole) {
    // Around the word and slot sizes of the reader and the load, a key too long for the shared
    // key blocks (64 KiB), and enough 1 000-byte names that some start a new block.
    std::vector<std::string> names;
    int nTag = 0;
    for (const std::size_t nLength :
         {1, 2, 7, 8, 9, 15, 16, 21, 22, 47, 48, 49, 255, 256, 257, 16383, 16384, 65536})
        names.push_back(LowerName(nLength, nTag++));
    for (int i = 0; i < 80; ++i) names.push_back(LowerName(1000, nTag++));
    std::string text = ":GROUPS;\n0;G;0;0;2000\n:VARS;\n;1;0;0;0;0\n";  // the empty name first
    for (std::size_t i = 0; i < names.size(); ++i)
        text += names[i] + ";1;0;0;0;" + std::to_string(i + 1) + "\n";
    Load(text.c_str());
    ASSERT_EQ(ctrl->m_mapVariables.GetCount(), static_cast<INT_PTR>(names.size() + 1));
    ASSERT_NE(Variable(""), nullptr);
    for (const std::string& strName : names)
        ASSERT_NE(Variable(Upper(strName).c_str()), nullptr) << strName.size();
    ExpectEveryNameWhole();
    EXPECT_EQ(Group(0)->GetElementCount(), static_cast<int>(names.size() + 1));
}

TEST_F(LoadedNames, NamesStayWholeWhateverElseMadeOrMetTheVariable) {
    // Made by AddVariable and by a link before the load (names of their own), named twice in one
    // load (in two cases and two groups), in a group that a later record replaces, made again by
    // AddVariable after the load, and named again by a second load.
    ctrl->AddVariable("before_load_added");
    FakeLinkedControl meter;
    ctrl->LinkToVariable("before_load_linked", 0, "meter", meter.AsLinkPointer());
    Load(
        ":GROUPS;\n0;A;0;0;9\n1;B;0;0;9\n:VARS;\nBefore_Load_Added;1;0;0;0;0\nbefore_load_linked;1;0;0;0;1\n"
        "Twice_In_One_Load;1;0;0;0;2\nTWICE_in_one_load;1;0;0;1;0\nIn_Replaced_Group;1;0;0;1;1\n"
        ":GROUPS;\n1;C;0;0;9\n:VARS;\nafter_replacing;1;0;0;1;0\n");
    ctrl->AddVariable("twice_in_one_load");
    ctrl->AddVariable("added_after_load");
    Load(":VARS;\nIn_Replaced_Group;1;0;0;0;5\nsecond_load;1;0;0;0;6\n");
    EXPECT_EQ(ctrl->m_mapVariables.GetCount(), 7);
    EXPECT_EQ(Group(0)->GetElementAtPosition(2), Variable("TWICE_IN_ONE_LOAD"));
    EXPECT_EQ(Group(0)->GetElementAtPosition(5), Variable("IN_REPLACED_GROUP"));
    auto* pRetired = static_cast<CZARN_Group*>(ctrl->m_arrRetiredGroups.GetAt(0));
    EXPECT_EQ(pRetired->GetElementAtPosition(0), Variable("TWICE_IN_ONE_LOAD"));
    EXPECT_EQ(pRetired->GetElementAtPosition(1), Variable("IN_REPLACED_GROUP"));
    ExpectEveryNameWhole();
    ASSERT_FALSE(meter.shown.empty());  // the first read showed it its value under its name
    EXPECT_EQ(meter.shown.back().strVarName, "BEFORE_LOAD_LINKED");
}

// Running out of memory at any point of a load (a variable, a group, the registry's or a group's
// growth) leaves a registry in which every name has its variable, every variable its whole name,
// and every group member is in the registry.
TEST_F(LoadedNames, RunningOutOfMemoryAnywhereLeavesTheRegistryWhole) {
    std::string text = ":GROUPS;\n0;G;0;0;99\n:VARS;\n";
    for (int i = 0; i < 40; ++i)
        text += LowerName(static_cast<std::size_t>(i % 3 == 0 ? 300 : 12), i) + ";1;0;0;0;" +
                std::to_string(i) + "\n";
    for (const zplat::AllocSite site : {zplat::AllocSite::Object, zplat::AllocSite::Collection}) {
        int nFailedLoads = 0;
        for (int nth = 1; nth <= 45; ++nth) {
            SCOPED_TRACE(testing::Message() << "site " << static_cast<int>(site) << ", allocation " << nth);
            ctrl = std::make_unique<TimerLoggingCtrl>();
            ctrl->CreateControlWindow();
            ctrl->SetCommonTools(reinterpret_cast<LONG_PTR>(static_cast<CZARN_OleWndEx*>(&tools)));
            zplat::FailAllocation(site, nth);
            try {
                ctrl->ExtractVariableFromCsvData(text.c_str());
            } catch (const std::bad_alloc&) {
            }
            if (zplat::AllocationFaultFired(site)) ++nFailedLoads;
            zplat::ResetAllocationFaults();
            ExpectLockReleased();
            ExpectEveryNameWhole();
            if (auto* pGroup = ctrl->m_arrGroups.GetSize() > 0 ? Group(0) : nullptr) {
                for (int nPosition = 0; nPosition < 40; ++nPosition) {
                    auto* pMember = static_cast<CZARN_Data*>(pGroup->GetElementAtPosition(nPosition));
                    if (pMember != nullptr) {
                        EXPECT_EQ(Variable(pMember->GetVarName().GetString()), pMember);
                    }
                }
            }
            processor.requests.clear();
        }
        EXPECT_GT(nFailedLoads, 0) << static_cast<int>(site);  // the faults fell inside the load
    }
}

// A large registry: each variable record waits a few lines while its registry slot is fetched.
// The load must come out exactly as if every record had gone in at once, in line order, also
// when a group record follows variables that are still waiting.
class LargeDescriptionLoad : public DescriptionLoad {
protected:
    static constexpr int kVariables = 40000;  // enough for the registry to fetch ahead

    // Variable i has address i * 3 and position i, so each record can be checked by its number.
    // The lower-case 'v' also makes the upper-casing take part.
    static std::string LargeText() {
        std::string text = ":GROUPS;\n0;VUMeters;1;0;";
        text += std::to_string(kVariables);
        text += "\n:VARS;\n";
        for (int i = 0; i < kVariables; ++i) {
            text += 'v';
            text += std::to_string(i);
            text += ";1;2;";
            text += std::to_string(i * 3);
            text += ";0;";
            text += std::to_string(i);
            text += '\n';
        }
        // The slot's group is replaced while the last variables still wait: they belong to the first.
        return text + ":GROUPS;\n0;Other;1;0;1\n:VARS;\nLAST;1;1;0;0;0\n";
    }
};

// The waiting variables must reach the first group before the second takes its slot, or its
// element count would fall short of kVariables.
TEST_F(LargeDescriptionLoad, EveryRecordIsAppliedInLineOrder) {
    // A single byte is enough: only the second group is read, and LAST is its one variable.
    processor.Script(Block(std::vector<BYTE>(1, 5)));
    Load(LargeText().c_str());
    EXPECT_EQ(ctrl->m_mapVariables.GetCount(), kVariables + 1);
    // Samples about forty variables spread over the whole text instead of looking up every one.
    for (int i = 0; i < kVariables; i += 1009) {
        const std::string strName = std::string(1, 'V') += std::to_string(i);
        const CZARN_Data* pVariable = Variable(strName.c_str());
        ASSERT_NE(pVariable, nullptr) << strName;
        // Addresses keep 16 bits, and i * 3 goes beyond them from i = 21846 on, where 65538
        // becomes 2.
        EXPECT_EQ(pVariable->m_dwAddress, static_cast<DWORD>(i * 3 & 0xFFFF));
        EXPECT_EQ(pVariable->m_sLocation, 2);
    }
    ASSERT_EQ(ctrl->m_arrRetiredGroups.GetSize(), 1);
    auto* pFirst = static_cast<CZARN_Group*>(ctrl->m_arrRetiredGroups.GetAt(0));
    EXPECT_EQ(pFirst->GetElementCount(), kVariables);
    EXPECT_EQ(Group(0)->GetName(), "Other");
    EXPECT_EQ(Group(0)->GetElementCount(), 1);
    EXPECT_EQ(Values("LAST"), std::vector<LONG>{5});
    EXPECT_EQ(processor.requests.size(), 1u);  // only the group in the slot is read
}

// Records still waiting when one fails must not be applied later, or the registry would have a gap
// in line order.
TEST_F(LargeDescriptionLoad, AVariableThatFailsDropsTheRecordsThatWaitedAfterIt) {
    constexpr int kFailing = 35000;                                 // past the point where records wait
    // The group and variables V0 to V34999 take 35001 objects, so number 35002, for V35000, is the
    // one that fails.
    zplat::FailAllocation(zplat::AllocSite::Object, kFailing + 2);  // after the group and kFailing variables
    EXPECT_THROW(ctrl->ExtractVariableFromCsvData(LargeText().c_str()), CMemoryException);
    ExpectLockReleased();
    EXPECT_EQ(ctrl->m_mapVariables.GetCount(), kFailing);
    EXPECT_NE(Variable(("V" + std::to_string(kFailing - 1)).c_str()), nullptr);
    EXPECT_EQ(Variable(("V" + std::to_string(kFailing)).c_str()), nullptr);
    // The line after the failing one may already have been read, but it leaves no variable behind.
    EXPECT_EQ(Variable(("V" + std::to_string(kFailing + 1)).c_str()), nullptr);
    // Each variable that was created also joined its group: the failure leaves none halfway
    // between the two.
    EXPECT_EQ(Group(0)->GetElementCount(), kFailing);
}

}  // namespace
}  // namespace zarn::test
