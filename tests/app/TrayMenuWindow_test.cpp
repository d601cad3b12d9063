// The clock window's menus and tray icon under Wine on a private data file, with the
// shell, registry, timer and message-box seams: every item opens or toggles what it
// should, twins share their marks, flags land in sz_sfxsb, slots are claimed, and the tray
// icon is added, answers its callback message and is removed.
#include <gtest/gtest.h>

#include "DataModule.h"
#include "app/core/TrayMenus.h"
#include "app/win/Main.h"
#include "app/win/MsgFrm.h"
#include "app/win/TrayIcon.h"
#include "framework/base/FakeTimerService.h"
#include "framework/rtl/FileUtils.h"
#include "framework/win/Application.h"
#include "framework/win/Dialogs.h"
#include "framework/win/Menus.h"
#include "framework/win/Registry.h"
#include "organizer/win/bqcx.h"
#include "organizer/win/bwlcx.h"
#include "organizer/win/djscx.h"
#include "organizer/win/hlcx.h"
#include "organizer/win/ksts.h"
#include "organizer/win/qtcs.h"
#include "organizer/win/zxbz.h"
#include "tests/framework/RealInput.h"

namespace {

// One recorded call to the shell-notify hook, copied out at call time so later icon changes cannot
// alter what an earlier call sent.
struct NotifyCall {
    DWORD Message;
    UINT Flags;
    HWND Window;
    std::wstring Tip;
};

// Each visible child contributes its caption plus "|", so separators show as "-" and hidden items
// drop out. For example, visible items A and B with a hidden C give "A|B|".
std::string Captions(TMenuItem* parent)
{
    std::string s;
    for (int i = 0; i < parent->Count(); ++i)
        if (parent->Items(i)->Visible())
            s += parent->Items(i)->Caption() + "|";
    return s;
}

class TrayMenus : public testing::Test {
protected:
    void SetUp() override
    {
        // The previous timer service is saved so that TearDown can put it back.
        oldTimers = &CurrentTimerService();
        SetTimerService(&timers);
        SetExeFolder(data.File.Folder());
        SetClockSource([] { return EncodeDateTime(2026, 5, 10, 14, 30, 0, 0); });
        // The hook is swapped before the form is made, so the NIM_ADD sent during construction is
        // recorded. The icon tests rely on finding exactly that one call at the start.
        oldNotify = ShellNotifyIcon;
        ShellNotifyIcon = [this](DWORD message, NOTIFYICONDATAW& d) {
            notified.push_back({message, d.uFlags, d.hWnd, d.szTip});
            return TRUE;
        };
        oldShell = ShellOpen;
        ShellOpen = [this](const std::string& path, int) { opened.push_back(path); };
        // Auto-start writes go to the current user's hive here. TearDown clears the value and
        // restores HKEY_LOCAL_MACHINE.
        AutoStartRoot = HKEY_CURRENT_USER;
        form = NewForm<TFmMain>(nullptr);
        form->OnTerminate = [this] { ++terminated; };
        // Every note, countdown, memo-board and calendar slot is filled with a hidden form from
        // Other. Menu clicks can then show and hide real windows the fixture owns.
        for (auto& f : form->NoteForms)
            f = Other();
        for (auto& f : form->CountdownForms)
            f = Other();
        form->MemoBoardForm = Other();
        form->SetCalendarForm(Other());
    }
    void TearDown() override
    {
        // Popups are freed first, then the form that points at the others, then the others. Posted
        // messages are drained before the seams are restored, so late handlers still hit the test
        // hooks.
        FreeMsgPopups();
        delete form;
        for (TForm* f : others)
            delete f;
        Application->ProcessMessages();
        SetAutoStart(false);
        AutoStartRoot = HKEY_LOCAL_MACHINE;
        ShellOpen = oldShell;
        ShellNotifyIcon = oldNotify;
        SetClockSource(nullptr);
        SetExeFolder("");
        SetTimerService(oldTimers);
    }
    TForm* Other()
    {
        others.push_back(NewForm<TForm>(nullptr));
        others.back()->SetBorderStyle(bsNone);
        others.back()->SetVisible(false);
        return others.back();
    }
    void PostTray(UINT mouse)
    {
        // The icon's callback message goes to the manager window with the icon id as wParam and
        // the mouse message as lParam. It is then pumped so the handler has run by the time
        // PostTray returns.
        PostMessageW(TrayIconManagerWindow(), TrayNotifyIconMessage(), form->TrayNotifyIcon1->Id(), mouse);
        Application->ProcessMessages();
    }

    FakeTimerService timers;
    TimerService* oldTimers = nullptr;
    DataModule data;
    TFmMain* form = nullptr;
    std::vector<TForm*> others;
    MessageBoxRecorder boxes;
    std::vector<NotifyCall> notified;
    std::vector<std::string> opened;
    int terminated = 0;
    std::function<BOOL(DWORD, NOTIFYICONDATAW&)> oldNotify;
    std::function<void(const std::string&, int)> oldShell;
};

}  // namespace

TEST_F(TrayMenus, BothMenusCarryTheirItemsInOrder)
{
    EXPECT_EQ(Captions(form->PopupMenu1->Items()),
              "功能显示|-|黄历查询(黄道吉日)|快速提醒|备忘录管理(事件提醒)|节日编辑|便签管理|倒计时管理|"
              "其它参数设置|在线帮助|帮助|退出|");
    EXPECT_EQ(Captions(form->N1), "时钟显示|日历显示|备忘录列表|便签|倒计时|-|");
    EXPECT_EQ(Captions(form->N15) + Captions(form->N18), "新增便签|便签记录查询|新增倒计时|倒计时记录查询|");
    EXPECT_EQ(Captions(form->pmMain->Items()),
              "功能显示|时钟皮肤|黄历查询(黄道吉日)|快速提醒|备忘录管理|节日编辑|便签管理|倒计时管理|"
              "其它参数设置|在线帮助|帮助|退出|");
    EXPECT_EQ(Captions(form->N21), "时钟显示|日历显示|备忘录列表|便签|倒计时|");
    EXPECT_EQ(Captions(form->mniSkin), "蓝|黑|");
    EXPECT_EQ(Captions(form->mniransparent), "10|20|40|60|80|100|");
    // Count includes hidden items while Captions skips them. The 12 visible captions above against
    // 21 items means 9 items of pmMain are hidden.
    EXPECT_EQ(form->pmMain->Items()->Count(), 21);
    // The clock's own context menu is pmMain; PopupMenu1 is used only by the tray.
    EXPECT_EQ(form->PopupMenu(), form->pmMain);
}

TEST_F(TrayMenus, TogglesAndTheirTwinsShareMarksAndWriteTheirFlags)
{
    struct Pair {
        TMenuItem *Item, *Twin;
        const char* Flag;
        TForm* Window;
    } pairs[] = {
        {form->N2, form->N22, ClockShownFlag, form},
        {form->N5, form->N23, CalendarShownFlag, form->Form1},
        {form->N13, form->N24, MemoListShownFlag, nullptr},
        {form->N6, form->N25, NotesShownFlag, form->MemoBoardForm},
        {form->N14, form->N26, CountdownsShownFlag, nullptr},
    };
    for (const Pair& p : pairs) {
        p.Item->SetChecked(false);
        p.Twin->SetChecked(false);
        // Hiding the window first makes the first click a show. Memo list and countdowns have no
        // window here, so only their marks and flags are checked.
        if (p.Window)
            p.Window->SetVisible(false);
        // Clicks 0 and 1 go to the item and 2 and 3 to its twin; on is true for even k. So the
        // sequence is on, off, on, off. At k=2 the twin turns on and the item's mark must follow.
        for (int k = 0; k < 4; ++k) {
            const bool on = k % 2 == 0;
            (k < 2 ? p.Item : p.Twin)->Click();
            EXPECT_EQ(p.Item->Checked(), on) << p.Flag << k;
            EXPECT_EQ(p.Twin->Checked(), on) << p.Flag << k;
            EXPECT_EQ(data.Value(std::string("select ") + p.Flag + " from sz_sfxsb"), on ? "1" : "0") << p.Flag;
            if (p.Window) {
                EXPECT_EQ(p.Window->Visible(), on) << p.Flag << k;
            }
        }
    }
}

// However the desktop calendar is closed (here by a real Alt+F4), the 日历显示 marks and
// rlxsf follow it, so the next 日历显示 shows it again.
TEST_F(TrayMenus, TheCalendarMarksAndFlagFollowTheCalendarHoweverItCloses)
{
    TForm* calendar = form->Form1;
    calendar->SetBounds(300, 200, 200, 150);
    struct Step {
        std::function<void()> act;
        bool shown;
    } steps[] = {
        {[&] { form->N5->Click(); }, true},
        {[&] {
             // The calendar must be foreground before the chord, or Alt+F4 would close whichever
             // window has focus.
             SetForegroundWindow(calendar->Handle());
             ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == calendar->Handle(); }));
             TRealInput in;
             ASSERT_TRUE(in.Chord({VK_MENU, VK_F4}));
             // The result is not asserted; the Visible expectation after the step reports a
             // timeout.
             PumpUntil([&] { return !calendar->Visible(); });
         },
         false},
        {[&] { form->N23->Click(); }, true},
        {[&] { form->N23->Click(); }, false},
    };
    int i = 0;
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(calendar->Visible(), step.shown) << i;
        EXPECT_EQ(form->N5->Checked(), step.shown) << i;
        EXPECT_EQ(form->N23->Checked(), step.shown) << i;
        EXPECT_EQ(data.Value(std::string("select ") + CalendarShownFlag + " from sz_sfxsb"), step.shown ? "1" : "0") << i;
        ++i;
    }
}

// The dialogs' items are checked with their making below.
TEST_F(TrayMenus, ItemsOpenTheirWindowsAndTwinsForward)
{
    int festivalEditors = 0;
    form->OnFestivalEditor = [&] { ++festivalEditors; };
    form->N7->Click();
    form->N30->Click();
    EXPECT_EQ(festivalEditors, 2);

    // A missing help document is said, and nothing is opened.
    const size_t said = boxes.Calls.size();
    form->N41->Click();
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(boxes.Calls.size(), said + 1);
    EXPECT_EQ(boxes.Calls.back().Text, std::string("找不到使用说明：") + data.File.Folder() + HelpFileName);
    // A minimal MIME header is enough for the help file to exist. Both help items then open the
    // same path and raise no new box.
    WriteFileBytes(data.File.Folder() + HelpFileName, "MIME-Version: 1.0\r\n");
    form->N41->Click();
    form->N44->Click();
    EXPECT_EQ(opened, std::vector<std::string>(2, data.File.Folder() + HelpFileName));
    EXPECT_EQ(boxes.Calls.size(), said + 1);

    // Both exit items end up in OnTerminate, so two clicks give a count of 2.
    form->N38->Click();
    form->N4->Click();
    EXPECT_EQ(terminated, 2);
}

// Not made at start: the first click on an item or its twin makes the dialog, later clicks
// show the same one.
TEST_F(TrayMenus, MenuOnlyDialogsAreMadeWhenFirstOpened)
{
    // The global is taken by reference so it can be reset to null after deletion, leaving the next
    // check and later tests starting from no dialog.
    auto check = [](TMenuItem* item, TMenuItem* twin, auto*& global) {
        ASSERT_EQ(global, nullptr) << item->Name();
        item->Click();
        auto* made = global;
        ASSERT_NE(made, nullptr) << item->Name();
        EXPECT_TRUE(made->Visible()) << item->Name();
        // Hiding the dialog means the twin click must show it again. An unchanged pointer proves
        // it was not made a second time.
        made->SetVisible(false);
        twin->Click();
        EXPECT_EQ(global, made) << twin->Name();
        EXPECT_TRUE(made->Visible()) << twin->Name();
        delete made;
        global = nullptr;
    };
    check(form->N12, form->N27, Formhlcx);
    check(form->N9, form->N28, Formksts);
    check(form->N10, form->N29, Formbwlcx);
    check(form->N17, form->N33, Formbqcx);
    check(form->N20, form->N36, Formdjscx);
    check(form->N11, form->N37, Formqtcs);
    check(form->N40, form->N43, Formzxbz);
}

// Before start-up has opened the data file, the items of dialogs that read it do nothing.
TEST_F(TrayMenus, DataDialogsWaitForTheDataFile)
{
    // The connection is reopened at the end so TearDown and later tests find the data file open.
    dbhouse->democnn->Close();
    for (TMenuItem* item : {form->N9, form->N10, form->N17, form->N20, form->N11})
        item->Click();
    EXPECT_EQ(Formksts, nullptr);
    EXPECT_EQ(Formbwlcx, nullptr);
    EXPECT_EQ(Formbqcx, nullptr);
    EXPECT_EQ(Formdjscx, nullptr);
    EXPECT_EQ(Formqtcs, nullptr);
    dbhouse->democnn->Open();
}

TEST_F(TrayMenus, NewNoteAndCountdownClaimASlotOrSayAllAreUsed)
{
    // With slots 1 and 3 in use, the first free slot is 2. That slot's form is NoteForms[1], and
    // its qyzt becomes '1'.
    data.Exec("update sz_bqb set qyzt='1' where bz in ('便签1位置', '便签3位置')");
    form->N32->Click();
    EXPECT_TRUE(form->NoteForms[1]->Visible());
    EXPECT_FALSE(form->NoteForms[0]->Visible() || form->NoteForms[2]->Visible());
    EXPECT_EQ(data.Value("select qyzt from sz_bqb where bz='便签2位置'"), "1");

    data.Exec("update sz_bqb set qyzt='1'");
    form->N16->Click();
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_EQ(boxes.Calls[0].Text, NoFreeNoteText);

    // No countdown slot is in use yet, so the first one, CountdownForms[0], is claimed.
    form->N35->Click();
    EXPECT_TRUE(form->CountdownForms[0]->Visible());
    data.Exec("update sz_djsb set qyzt='1'");
    form->N19->Click();
    ASSERT_EQ(boxes.Calls.size(), 2u);
    EXPECT_EQ(boxes.Calls[1].Text, NoFreeCountdownText);
}

TEST_F(TrayMenus, TheClockMenuMarksItsHiddenItemsWhenItOpens)
{
    form->mniStartwithwindow->Click();   // the item checks itself and writes the value
    EXPECT_TRUE(IsAutoStart());
    TRegistry reg(KEY_READ);
    reg.SetRootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKeyReadOnly(AutoStartKey));
    EXPECT_EQ(reg.ReadString(AutoStartValue).front(), '"');
    // The marks are set wrong by hand. pmMainPopup must rebuild them from the stored state:
    // auto-start on, transparency 60 at index 3, and the black skin.
    form->mniStartwithwindow->SetChecked(false);
    form->mniBlack->Click();
    form->mniTransparent[3]->Click();   // 60
    form->mniTransparent[0]->SetChecked(true);
    form->mniBlue->SetChecked(true);
    form->pmMainPopup(form);
    EXPECT_TRUE(form->mniStartwithwindow->Checked());
    EXPECT_TRUE(form->mniTransparent[3]->Checked());
    EXPECT_FALSE(form->mniTransparent[0]->Checked());
    EXPECT_TRUE(form->mniBlack->Checked());
    EXPECT_FALSE(form->mniBlue->Checked());
    form->mniStartwithwindow->Click();
    EXPECT_FALSE(IsAutoStart());
}

TEST_F(TrayMenus, TheIconIsAddedWithItsTipAndRemovedWithTheWindow)
{
    // The only call so far is the add sent while the fixture built the form.
    ASSERT_EQ(notified.size(), 1u);
    EXPECT_EQ(notified[0].Message, DWORD(NIM_ADD));
    EXPECT_EQ(notified[0].Flags, UINT(NIF_MESSAGE | NIF_ICON | NIF_TIP));
    EXPECT_EQ(notified[0].Window, TrayIconManagerWindow());
    EXPECT_EQ(notified[0].Tip, L"桌面日历");
    EXPECT_EQ(form->TrayNotifyIcon1->NotifyData(NIF_TIP).cbSize, sizeof(NOTIFYICONDATAW));
    // A 200-character hint arrives as 127 wide characters, filling szTip's 128 slots with the
    // terminator.
    form->TrayNotifyIcon1->SetHint(std::string(200, 'x'));
    EXPECT_EQ(notified.back().Message, DWORD(NIM_MODIFY));
    EXPECT_EQ(notified.back().Tip, std::wstring(127, L'x'));
    delete form;
    // Nulling the pointer makes TearDown's delete a no-op.
    form = nullptr;
    EXPECT_EQ(notified.back().Message, DWORD(NIM_DELETE));
    EXPECT_EQ(TrayIconManagerWindow(), nullptr);
}

// After the shell restarts (Explorer broadcasts "TaskbarCreated") the icon is added again,
// so the program stays reachable with the clock hidden.
TEST_F(TrayMenus, TheIconComesBackWhenTheShellRestarts)
{
    ASSERT_EQ(notified.size(), 1u);
    // The broadcast reaches the icon's manager window, which must send a fresh NIM_ADD with the
    // same flags, window and tip.
    PostMessageW(HWND_BROADCAST, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    Application->ProcessMessages();
    ASSERT_EQ(notified.size(), 2u);
    EXPECT_EQ(notified[1].Message, DWORD(NIM_ADD));
    EXPECT_EQ(notified[1].Flags, UINT(NIF_MESSAGE | NIF_ICON | NIF_TIP));
    EXPECT_EQ(notified[1].Window, TrayIconManagerWindow());
    EXPECT_EQ(notified[1].Tip, L"桌面日历");
}

TEST_F(TrayMenus, AClickShowsTheSummaryAndADoubleClickOnlyOnce)
{
    // The memo falls two days after the fixed clock's day, which is why the popup reads "后天".
    data.Exec("insert into sz_bwlb (ylsj, fzbz, tqtsts, xssj, nr, qrbz) values "
              "('2026-05-12 09:00', '1', '3天', '', '体检', '0')");
    PostTray(WM_LBUTTONDOWN);
    EXPECT_TRUE(OpenMsgPopups().empty());
    // The single click is held until the double-click time has passed on the fake timer, so the
    // popup appears only after the advance.
    timers.Advance(GetDoubleClickTime());
    ASSERT_EQ(OpenMsgPopups().size(), 1u);
    EXPECT_EQ(OpenMsgPopups()[0]->Text(), "后天 体检\n\r");
    EXPECT_EQ(MsgPopupSide, 3);
    FreeMsgPopups();

    PostTray(WM_LBUTTONDOWN);
    PostTray(WM_LBUTTONUP);
    // A double click inside the wait still yields exactly one popup.
    PostTray(WM_LBUTTONDBLCLK);
    timers.Advance(GetDoubleClickTime());
    EXPECT_EQ(OpenMsgPopups().size(), 1u);
    FreeMsgPopups();

    data.Exec("delete from sz_bwlb");
    // With no memos and the holiday moved far off, a click has nothing to show and opens no popup.
    data.Exec("update sz_jrb set realrq='2026-12-31'");
    PostTray(WM_LBUTTONDOWN);
    timers.Advance(GetDoubleClickTime());
    EXPECT_TRUE(OpenMsgPopups().empty());
}

TEST_F(TrayMenus, ARightClickOpensTheTrayMenu)
{
    int popups = 0;
    form->PopupMenu1->OnPopup = [&](TObject*) {
        ++popups;
        // The tray menu runs modally, so a thread timer ends it after 300 ms to let PostTray
        // return.
        SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR id, DWORD) {
            KillTimer(nullptr, id);
            EndMenu();
        });
    };
    PostTray(WM_RBUTTONDOWN);
    EXPECT_EQ(popups, 1);
    // A mouse move over the icon must not open the menu again.
    PostTray(WM_MOUSEMOVE);
    EXPECT_EQ(popups, 1);
}

TEST_F(TrayMenus, TheRightButtonsReleaseOverTheClockOpensItsMenu)
{
    int popups = 0;
    form->pmMain->OnPopup = [&](TObject* Sender) {
        ++popups;
        form->pmMainPopup(Sender);
        SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR id, DWORD) {
            KillTimer(nullptr, id);
            EndMenu();
        });
    };
    form->Show();
    SendMessageW(form->Handle(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(68, 65));
    // Pressing the button opens nothing. The menu opens on release, and again for a keyboard
    // WM_CONTEXTMENU with coordinates (-1, -1).
    EXPECT_EQ(popups, 0);
    SendMessageW(form->Handle(), WM_RBUTTONUP, 0, MAKELPARAM(68, 65));
    EXPECT_EQ(popups, 1);
    SendMessageW(form->Handle(), WM_CONTEXTMENU, WPARAM(form->Handle()), MAKELPARAM(-1, -1));
    EXPECT_EQ(popups, 2);   // the keyboard's request opens the same menu
}

TEST(TrayIconShell, TheRealIconIsAddedAndRemoved)
{
    TTrayNotifyIcon* icon = new TTrayNotifyIcon(nullptr);
    std::vector<BOOL> results;
    auto old = ShellNotifyIcon;
    ShellNotifyIcon = [&](DWORD message, NOTIFYICONDATAW& d) {
        results.push_back(Shell_NotifyIconW(message, &d));
        return results.back();
    };
    // This first hint is set while the icon is hidden and reaches the shell as no call. The three
    // results are therefore the add, the second hint's modify and the delete.
    icon->SetHint("桌面日历");
    icon->SetIconVisible(true);
    icon->SetHint("桌面日历 2");
    delete icon;
    ShellNotifyIcon = old;
    EXPECT_EQ(results, (std::vector<BOOL>{TRUE, TRUE, TRUE}));
}
