// The clock window's two popup menus, the tray icon, the show and hide toggles with their
// twins, the claiming of a free sticky-note or countdown slot, the autostart value, the
// help document and the summary shown on a click on the tray icon.
#include "app/core/Startup.h"
#include "app/core/TrayMenus.h"
#include "app/core/dbhouse.h"
#include "app/win/Main.h"
#include "app/win/MsgFrm.h"
#include "app/win/TrayIcon.h"
#include "framework/rtl/FileUtils.h"
#include "framework/win/Application.h"
#include "framework/win/Dialogs.h"
#include "framework/win/Menus.h"
#include "framework/win/Registry.h"
#include "organizer/core/OtherSettings.h"
#include "organizer/win/bqcx.h"
#include "organizer/win/bwlcx.h"
#include "organizer/win/djscx.h"
#include "organizer/win/hlcx.h"
#include "organizer/win/ksts.h"
#include "organizer/win/qtcs.h"
#include "organizer/win/zxbz.h"

// The machine-wide hive is the default root, so both SetAutoStart and IsAutoStart look at the
// value for every user of the machine, not only the current one.
HKEY AutoStartRoot = HKEY_LOCAL_MACHINE;

namespace {

// The icon resource of the executable (the tray icon and the program's face).
constexpr int MainIconId = 1;

// Makes one menu item owned by `owner`, so it is freed with the form, and appends it to `parent`.
// It also stores the item in `field`, which is how the form's item members get set: the forwarding
// lambdas in CreateMenus read those members. A caption of "-" makes the item a separator.
TMenuItem* Item(TComponent* owner, TMenuItem* parent, TMenuItem*& field, const char* name, const char* caption,
                TNotifyEvent onClick = nullptr)
{
    TMenuItem* item = new TMenuItem(owner);
    item->SetName(name);
    item->SetCaption(caption);
    item->OnClick = std::move(onClick);
    parent->Add(item);
    field = item;
    return item;
}

// A form that has not been made yet is skipped, so a click before its creation does nothing.
void ShowForm(TForm* form)
{
    if (form)
        form->Show();
}

// A dialog that reads the data file is made and shown only once start-up has opened it.
template <class T>
void ShowDataForm(T*& form)
{
    // Both conditions must hold: without the data module, or before its connection is open, the
    // click neither makes nor shows the dialog.
    if (dbhouse && dbhouse->democnn->Connected())
        ShowForm(MadeOnFirstUse(form));
}

}  // namespace

void TFmMain::CreateMenus()
{
    // Adapts a member handler into a closure bound to this form, the shape the items' OnClick
    // takes.
    auto on = [this](void (TFmMain::*handler)(TObject*)) {
        return [this, handler](TObject* Sender) { (this->*handler)(Sender); };
    };
    // Captures the item member by reference and calls its Click. A clock-menu item therefore runs
    // the same handler as its tray twin and shares its checked state.
    auto twin = [](TMenuItem*& target) { return [&target](TObject*) { target->Click(); }; };

    PopupMenu1 = new TPopupMenu(this);
    PopupMenu1->SetName("PopupMenu1");
    PopupMenu1->SetAutoHotkeys(maManual);   // both clock menus show their captions as written
    TMenuItem* tray = PopupMenu1->Items();
    Item(this, tray, N1, "N1", "功能显示");
    Item(this, N1, N2, "N2", "时钟显示", on(&TFmMain::N2Click));
    Item(this, N1, N5, "N5", "日历显示", on(&TFmMain::N5Click));
    Item(this, N1, N13, "N13", "备忘录列表", on(&TFmMain::N13Click));
    Item(this, N1, N6, "N6", "便签", on(&TFmMain::N6Click));
    Item(this, N1, N14, "N14", "倒计时", on(&TFmMain::N14Click));
    Item(this, N1, N8, "N8", "-");
    Item(this, tray, N3, "N3", "-");
    Item(this, tray, N12, "N12", "黄历查询(黄道吉日)", on(&TFmMain::N12Click));
    Item(this, tray, N9, "N9", "快速提醒", on(&TFmMain::N9Click));
    Item(this, tray, N10, "N10", "备忘录管理(事件提醒)", on(&TFmMain::N10Click));
    Item(this, tray, N7, "N7", "节日编辑", on(&TFmMain::N7Click));
    Item(this, tray, N15, "N15", "便签管理");
    Item(this, N15, N16, "N16", "新增便签", on(&TFmMain::N16Click));
    Item(this, N15, N17, "N17", "便签记录查询", on(&TFmMain::N17Click));
    Item(this, tray, N18, "N18", "倒计时管理");
    Item(this, N18, N19, "N19", "新增倒计时", on(&TFmMain::N19Click));
    Item(this, N18, N20, "N20", "倒计时记录查询", on(&TFmMain::N20Click));
    Item(this, tray, N11, "N11", "其它参数设置", on(&TFmMain::N11Click));
    Item(this, tray, N40, "N40", "在线帮助", on(&TFmMain::N40Click));
    Item(this, tray, N41, "N41", "帮助", on(&TFmMain::N41Click));
    Item(this, tray, N4, "N4", "退出", on(&TFmMain::N4Click));

    pmMain = new TPopupMenu(this);
    pmMain->SetName("pmMain");
    pmMain->SetAutoHotkeys(maManual);
    pmMain->OnPopup = on(&TFmMain::pmMainPopup);
    TMenuItem* clock = pmMain->Items();
    // AutoCheck flips the mark before OnClick runs, so mniStartwithwindowClick reads the state the
    // user has just chosen.
    Item(this, clock, mniStartwithwindow, "mniStartwithwindow", "Start with window",
         on(&TFmMain::mniStartwithwindowClick));
    mniStartwithwindow->SetAutoCheck(true);
    Item(this, clock, mniAllwithontop, "mniAllwithontop", "All with on top",
         [this](TObject* Sender) { mniAllwithontopClick(Sender, mniAllwithontop->Checked()); });
    mniAllwithontop->SetAutoCheck(true);
    Item(this, clock, N21, "N21", "功能显示");
    Item(this, N21, N22, "N22", "时钟显示", twin(N2));
    Item(this, N21, N23, "N23", "日历显示", twin(N5));
    Item(this, N21, N24, "N24", "备忘录列表", twin(N13));
    Item(this, N21, N25, "N25", "便签", twin(N6));
    Item(this, N21, N26, "N26", "倒计时", twin(N14));
    Item(this, clock, mniSkin, "mniSkin", "时钟皮肤");
    Item(this, mniSkin, mniBlue, "mniBlue", "蓝", on(&TFmMain::mniBlueClick));
    Item(this, mniSkin, mniBlack, "mniBlack", "黑", on(&TFmMain::mniBlackClick));
    // Group 1 makes the two skin items exclusive: checking one clears the other.
    for (TMenuItem* radio : {mniBlue, mniBlack}) {
        radio->SetRadioItem(true);
        radio->SetAutoCheck(true);
        radio->SetGroupIndex(1);
    }
    Item(this, clock, N27, "N27", "黄历查询(黄道吉日)", twin(N12));
    Item(this, clock, N28, "N28", "快速提醒", twin(N9));
    Item(this, clock, N29, "N29", "备忘录管理", twin(N10));
    Item(this, clock, N30, "N30", "节日编辑", twin(N7));
    Item(this, clock, N31, "N31", "便签管理");
    Item(this, N31, N32, "N32", "新增便签", twin(N16));
    Item(this, N31, N33, "N33", "便签记录查询", twin(N17));
    Item(this, clock, N34, "N34", "倒计时管理");
    Item(this, N34, N35, "N35", "新增倒计时", twin(N19));
    Item(this, N34, N36, "N36", "倒计时记录查询", twin(N20));
    Item(this, clock, N37, "N37", "其它参数设置", twin(N11));
    // These three call the tray handlers directly instead of forwarding through their twins.
    Item(this, clock, N43, "N43", "在线帮助", on(&TFmMain::N40Click));
    Item(this, clock, N44, "N44", "帮助", on(&TFmMain::N41Click));
    Item(this, clock, N38, "N38", "退出", on(&TFmMain::N4Click));
    Item(this, clock, mniransparent, "mniransparent", "Transparent");
    // Each string serves as both name suffix and caption. For example, i = 2 makes
    // "mniTransparent40", captioned "40", handled by mniTransparent40Click and stored in
    // mniTransparent[2].
    static const char* const Alphas[] = {"10", "20", "40", "60", "80", "100"};
    void (TFmMain::*const alphaHandlers[])(TObject*) = {
        &TFmMain::mniTransparent10Click, &TFmMain::mniTransparent20Click, &TFmMain::mniTransparent40Click,
        &TFmMain::mniTransparent60Click, &TFmMain::mniTransparent80Click, &TFmMain::mniTransparent100Click};
    for (size_t i = 0; i < mniTransparent.size(); ++i) {
        const std::string name = std::string("mniTransparent") + Alphas[i];
        Item(this, mniransparent, mniTransparent[i], name.c_str(), Alphas[i], on(alphaHandlers[i]));
        mniTransparent[i]->SetRadioItem(true);
        mniTransparent[i]->SetAutoCheck(true);
        // Group 2 keeps the alpha items apart from the skin group, so a choice in one set never
        // clears a mark in the other.
        mniTransparent[i]->SetGroupIndex(2);
    }
    Item(this, clock, mniN2, "mniN2", "-");
    Item(this, clock, mniN1, "mniN1", "-");
    Item(this, clock, mniFlashwindow, "mniFlashwindow", "Flash window");
    Item(this, clock, mniSetremindtime, "mniSetremindtime", "Set remind time");
    Item(this, clock, mniQuit, "mniQuit", "Quit", on(&TFmMain::mniQuitClick));
    Item(this, clock, mniAbout, "mniAbout", "About");
    // These items are built but stay hidden, so the clock menu never shows them.
    for (TMenuItem* hidden : {mniStartwithwindow, mniAllwithontop, mniransparent, mniN2, mniN1, mniFlashwindow,
                              mniSetremindtime, mniQuit, mniAbout})
        hidden->SetVisible(false);
    // A right click on the clock opens pmMain, and pmMainPopup refreshes its marks first.
    SetPopupMenu(pmMain);

    TrayNotifyIcon1 = new TTrayNotifyIcon(this);
    TrayNotifyIcon1->SetName("TrayNotifyIcon1");
    // If the icon resource fails to load, the exception is caught and the tray icon is still
    // created with its other settings.
    try {
        TIcon icon;
        icon.LoadFromResourceID(GetModuleHandleW(nullptr), MainIconId);
        TrayNotifyIcon1->SetIcon(icon);
    } catch (const Exception&) {
        // an executable without the icon resource shows the default icon
    }
    TrayNotifyIcon1->SetHideTask(true);
    TrayNotifyIcon1->SetHint("桌面日历");
    TrayNotifyIcon1->SetPopupMenu(PopupMenu1);
    TrayNotifyIcon1->OnClick = on(&TFmMain::TrayNotifyIcon1Click);
    // A double click shows the same summary as a single click.
    TrayNotifyIcon1->onDblClick = on(&TFmMain::TrayNotifyIcon1DblClick);
}

//--- Show and hide toggles

// A checked item turns its window off, an unchecked one on; both twins carry the new mark
// and the flag is written with it. `apply` shows or hides the window itself.
void TFmMain::ToggleShown(TMenuItem* item, TMenuItem* twin, const char* flag, const std::function<void(bool)>& apply)
{
    // A checked item means the window is shown, so the click inverts it. For example, with N2
    // checked: on = false, so N2 and N22 are both unchecked, the flag is written false and `apply`
    // hides the clock.
    const bool on = !item->Checked();
    item->SetChecked(on);
    twin->SetChecked(on);
    // Without the data module the marks still change, but nothing is stored.
    if (dbhouse)
        WriteShownFlag(*dbhouse, flag, on);
    if (apply)
        apply(on);
}

void TFmMain::N2Click(TObject*)
{
    // The guards skip a Show or hide that would not change the clock's current visibility.
    ToggleShown(N2, N22, ClockShownFlag, [this](bool on) {
        if (on && !Visible())
            Show();
        else if (!on && Visible())
            SetVisible(false);
    });
}

void TFmMain::SetCalendarForm(TForm* calendar)
{
    Form1 = calendar;
    if (!calendar)
        return;
    // Chains to the calendar's existing OnClose, which runs first and may set caNone to refuse the
    // close. Only a close that goes through clears both marks and writes the flag false. The old
    // handler is captured by value so it is kept when OnClose is replaced.
    calendar->OnClose = [this, old = calendar->OnClose](TObject* sender, TCloseAction& action) {
        if (old)
            old(sender, action);
        if (action == caNone)
            return;
        N5->SetChecked(false);
        N23->SetChecked(false);
        if (dbhouse)
            WriteShownFlag(*dbhouse, CalendarShownFlag, false);
    };
}

void TFmMain::N5Click(TObject*)
{
    ToggleShown(N5, N23, CalendarShownFlag, [this](bool on) {
        // With no calendar window yet, only the marks and the flag change.
        if (!Form1)
            return;
        // Closing the calendar here also runs the handler installed by SetCalendarForm, which
        // writes the same false flag again.
        if (on)
            Form1->Show();
        else
            Form1->Close();
    });
}

// N13 and N14 pass no `apply`: only the two marks and the stored flag change here.
void TFmMain::N13Click(TObject*) { ToggleShown(N13, N24, MemoListShownFlag, nullptr); }

void TFmMain::N6Click(TObject*)
{
    ToggleShown(N6, N25, NotesShownFlag, [this](bool on) {
        if (!MemoBoardForm)
            return;
        if (on && !MemoBoardForm->Visible())
            MemoBoardForm->Show();
        else if (!on && MemoBoardForm->Visible())
            MemoBoardForm->Close();
    });
}

void TFmMain::N14Click(TObject*) { ToggleShown(N14, N26, CountdownsShownFlag, nullptr); }

//--- Windows opened from the menus

void TFmMain::N12Click(TObject*) { ShowForm(MadeOnFirstUse(Formhlcx)); }
// Formksts, Formbwlcx and the other data dialogs are made on first use, and only once the data
// file is open.
void TFmMain::N9Click(TObject*) { ShowDataForm(Formksts); }
void TFmMain::N10Click(TObject*) { ShowDataForm(Formbwlcx); }

void TFmMain::N7Click(TObject*)
{
    // While the start-up unit has not set the hook, the item does nothing.
    if (OnFestivalEditor)
        OnFestivalEditor();
}

void TFmMain::ClaimSlot(const char* table, std::span<const char* const> keys, std::span<TForm* const> forms,
                        const char* fullText)
{
    if (!dbhouse)
        return;
    // The slot index follows the order of `keys` and `forms`. For example, slot 2 of sz_bqb shows
    // NoteForms[2], which is Formbqr3.
    const TSlotClaimResult claim = ClaimFreeSlot(*dbhouse, table, keys);
    if (claim.Result == TSlotClaim::AllInUse) {
        ShowMessage(fullText);
        return;
    }
    if (claim.Result == TSlotClaim::Claimed)
        if (TForm* form = forms[size_t(claim.Slot)]; form && !form->Visible())
            form->Show();
}

// NoteForms and CountdownForms convert to the spans ClaimSlot takes.
void TFmMain::N16Click(TObject*) { ClaimSlot("sz_bqb", NoteSlotKeys, NoteForms, NoFreeNoteText); }
void TFmMain::N17Click(TObject*) { ShowDataForm(Formbqcx); }
void TFmMain::N19Click(TObject*) { ClaimSlot("sz_djsb", CountdownSlotKeys, CountdownForms, NoFreeCountdownText); }
void TFmMain::N20Click(TObject*) { ShowDataForm(Formdjscx); }
void TFmMain::N11Click(TObject*) { ShowDataForm(Formqtcs); }
void TFmMain::N40Click(TObject*) { ShowForm(MadeOnFirstUse(Formzxbz)); }
void TFmMain::N41Click(TObject*) { OpenHelpDocument(); }

// A missing document is said, as the support dialog's "使用说明" says it.
void TFmMain::OpenHelpDocument()
{
    const std::string path = ExeFolder() + HelpFileName;
    if (!FileExists(path)) {
        ShowMessage(std::string("找不到使用说明：") + path);
        return;
    }
    // When the support dialog exists, it opens the document. Otherwise the shell opens it
    // directly.
    if (Formzxbz)
        Formzxbz->OpenShellDocument(path);
    else
        ShellOpen(path, SW_SHOWNORMAL);
}

void TFmMain::N4Click(TObject*)
{
    // Terminate runs after Close whether or not the close went through.
    Close();
    Terminate();
}

// Only closes the clock window; unlike N4 it does not call Terminate.
void TFmMain::mniQuitClick(TObject*) { Close(); }

// Writes the mark that AutoCheck has just set. The next popup re-reads the registry, so a write
// that did nothing shows as the old mark again.
void TFmMain::mniStartwithwindowClick(TObject*) { SetAutoStart(mniStartwithwindow->Checked()); }

void TFmMain::pmMainPopup(TObject*)
{
    // Each time the menu opens, the marks are rebuilt from the registry, the form style, the alpha
    // and the skin.
    mniStartwithwindow->SetChecked(IsAutoStart());
    mniAllwithontop->SetChecked(FormStyle() == fsStayOnTop);
    static const int Alphas[] = {10, 20, 40, 60, 80, 100};
    // Only an exact match is checked. An alpha outside the list, such as 50, leaves whatever marks
    // the group already had.
    for (size_t i = 0; i < mniTransparent.size(); ++i)
        if (Alpha() == Alphas[i])
            mniTransparent[i]->SetChecked(true);
    // Because the skin items form a radio group, checking one clears the other.
    if (SkinType() == kBlackFace)
        mniBlack->SetChecked(true);
    else if (SkinType() == kBlueFace)
        mniBlue->SetChecked(true);
}

//--- The tray icon's summary

void TFmMain::TrayNotifyIcon1Click(TObject*)
{
    if (!dbhouse)
        return;
    try {
        // FFestivalDay lets the festival dates be refreshed once per new day. A std::exception
        // leaves the dates as they are, and the summary is still shown.
        RefreshFestivalDatesOnNewDay(*dbhouse, Date(), FFestivalDay);
    } catch (const std::exception&) {
        // the summary shows the dates as they are
    }
    const std::string text = ReadTraySummary(*dbhouse, Now());
    // When there is nothing to report, no popup appears.
    if (text.empty())
        return;
    MsgPopupSide = 3;
    MsgPopupSeconds = 9999999;
    ShowMsgPopup(text, 1);
}

void TFmMain::TrayNotifyIcon1DblClick(TObject* Sender) { TrayNotifyIcon1Click(Sender); }

//--- Autostart

void SetAutoStart(bool On)
{
    // KEY_ALL_ACCESS is requested so the value can be both written and deleted. OpenKey with true
    // also creates the Run key if it is missing.
    TRegistry reg(KEY_ALL_ACCESS);
    reg.SetRootKey(AutoStartRoot);
    if (!reg.OpenKey(AutoStartKey, true))
        return;
    // A registry write or delete that throws is ignored. The menu mark is corrected by pmMainPopup
    // the next time it opens.
    try {
        if (On)
            reg.WriteString(AutoStartValue, AutostartCommand(ExecutablePath()));
        else
            reg.DeleteValue(AutoStartValue);
    } catch (const ERegistryException&) {
    }
}

bool IsAutoStart()
{
    TRegistry reg(KEY_READ);
    reg.SetRootKey(AutoStartRoot);
    // The value is looked up only when the key opened, so a missing key reads as autostart off.
    return reg.OpenKeyReadOnly(AutoStartKey) && reg.ValueExists(AutoStartValue);
}
