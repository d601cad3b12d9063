/*
 * Tests form behaviour through real windows: the show, hide and close sequence with its events,
 * modal loops, activation handover, styles, alignment, client coordinates and the window-procedure
 * hook. Most tests use TCountingForm, whose handlers count each event and answer closes from its
 * AllowClose and Action fields, so a test steers Close by changing those fields. Activation tests
 * drive the system with real mouse clicks through TRealInput and wait with PumpUntil, because
 * activation changes arrive as messages. Tests delete their forms at the end, except the caFree
 * test, where the form frees itself.
 */
#include "framework/win/Forms.h"

#include <gtest/gtest.h>

#include "framework/win/Dialogs.h"
#include "framework/win/StdCtrls.h"
#include "tests/framework/RealInput.h"
#include "tests/framework/WinTestUtil.h"

namespace {

class FormTest : public ::testing::Test {
protected:
    // Makes sure the global Application exists before any form is created.
    void SetUp() override { EnsureApplication(); }
};

// A form with counters on its events, as a form's layout code would bind them.
class TCountingForm : public TForm {
public:
    // Borderless at (50,50), 120 by 80, so the form's client area starts at its top-left corner;
    // tests that need a caption or another place change these.
    explicit TCountingForm(TComponent* owner) : TForm(owner) {
        SetBorderStyle(bsNone);
        SetBounds(50, 50, 120, 80);
        OnCreate = [this](TObject*) { ++Created; };
        OnShow = [this](TObject*) { ++Shown; };
        OnCloseQuery = [this](TObject*, bool& canClose) {
            ++Queried;
            canClose = AllowClose;
        };
        OnClose = [this](TObject*, TCloseAction& action) {
            ++Closed;
            action = Action;
        };
    }
    // Each handler increments one of these; the tests read them to count events.
    int Created = 0, Shown = 0, Queried = 0, Closed = 0;
    // Answer OnCloseQuery gives; false stops the close before OnClose.
    bool AllowClose = true;
    // Action OnClose returns; caHide by default, so a close only hides the form.
    TCloseAction Action = caHide;
};

TEST_F(FormTest, CreateShowHide) {
    // OnCreate has run by the time NewForm returns, yet the form is neither visible nor still
    // loading.
    auto* form = NewForm<TCountingForm>(nullptr);
    EXPECT_EQ(form->Created, 1);
    EXPECT_FALSE(form->Visible());
    EXPECT_FALSE(form->Loading());
    form->Show();
    EXPECT_TRUE(IsWindowVisible(form->Handle()));
    EXPECT_EQ(form->Shown, 1);
    form->Show();   // already visible: no second OnShow
    EXPECT_EQ(form->Shown, 1);
    // No taskbar button: the window is owned by the application window.
    EXPECT_EQ(GetWindow(form->Handle(), GW_OWNER), Application->Handle());
    form->Hide();
    EXPECT_FALSE(IsWindowVisible(form->Handle()));
    form->Show();
    EXPECT_EQ(form->Shown, 2);
    delete form;
}

// Show brings a minimised form back where it was; ShowInactive shows a form without
// taking the activation from the active one.
TEST_F(FormTest, ShowRestoresAMinimisedFormAndShowInactiveLeavesTheActivation) {
    auto* form = NewForm<TCountingForm>(nullptr);
    form->SetBorderStyle(bsSingle);
    form->Show();
    // Minimised through the system directly, without the wrapper.
    ShowWindow(form->Handle(), SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(form->Handle()));
    form->Show();
    EXPECT_FALSE(IsIconic(form->Handle()));
    EXPECT_TRUE(IsWindowVisible(form->Handle()));
    // Restoring keeps the left edge set in the constructor.
    EXPECT_EQ(form->Left(), 50);

    auto* other = NewForm<TCountingForm>(nullptr);
    // The form shown last must hold the activation before the inactive show is checked.
    ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == form->Handle(); }));
    other->ShowInactive();
    EXPECT_EQ(other->Shown, 1);
    EXPECT_TRUE(IsWindowVisible(other->Handle()));
    EXPECT_EQ(GetActiveWindow(), form->Handle());
    delete other;
    delete form;
}

// A form closed by a real click gives the activation back to the window it was shown from,
// not to the window above that one. That window counts for one showing only: shown again
// by a timer, clicked into and closed, the form leaves the activation to the window below
// it, not to the one it was first shown from.
TEST_F(FormTest, AClosedFormGivesTheActivationBackToTheWindowItWasShownFromThatTimeOnly) {
    auto* first = NewForm<TCountingForm>(nullptr);
    auto* other = NewForm<TCountingForm>(nullptr);
    auto* form = NewForm<TCountingForm>(nullptr);
    other->SetBounds(200, 50, 120, 80);
    form->SetBounds(50, 200, 120, 80);
    auto* close = new TButton(form);
    close->SetParent(form);
    close->SetBounds(10, 10, 80, 30);
    close->OnClick = [form](TObject*) { form->Close(); };
    first->Show();
    TRealInput input;
    // Clicks inside first, which covers 50 to 170 by 50 to 130, so the user's click activates it.
    ASSERT_TRUE(input.Click({60, 60}));
    ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == first->Handle(); }));
    other->ShowInactive();   // above it in z-order
    form->Show();
    ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == form->Handle(); }));
    // (80,225) hits the close button, which lies at 60 to 140 by 210 to 240 on screen since the
    // borderless form's client starts at (50,200).
    ASSERT_TRUE(input.Click({80, 225}));
    ASSERT_TRUE(PumpUntil([&] { return !IsWindowVisible(form->Handle()); }));
    EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == first->Handle(); }));
    EXPECT_NE(GetActiveWindow(), other->Handle());

    form->Show();
    ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == form->Handle(); }));
    // Clicks into other, at 200 to 320 across, so other holds the activation when form is hidden
    // and shown again.
    ASSERT_TRUE(input.Click({210, 60}));
    ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == other->Handle(); }));
    // Hidden and shown again inactive, so this showing begins while other is active.
    form->Hide();
    form->ShowInactive();
    // (100,268) is inside form, 200 to 280 down, but below the button, so the click activates
    // without closing.
    ASSERT_TRUE(input.Click({100, 268}));
    ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == form->Handle(); }));
    ASSERT_TRUE(input.Click({80, 225}));
    ASSERT_TRUE(PumpUntil([&] { return !IsWindowVisible(form->Handle()); }));
    EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == other->Handle(); }));
    delete form;
    delete other;
    delete first;
}

// A form that hides itself when the user clicks another window leaves the activation to
// that window: the one it was shown from is not activated on the way.
TEST_F(FormTest, AFormHiddenWhileDeactivatedActivatesNoOtherWindow) {
    auto* from = NewForm<TCountingForm>(nullptr);
    auto* clicked = NewForm<TCountingForm>(nullptr);
    auto* form = NewForm<TCountingForm>(nullptr);
    clicked->SetBounds(200, 50, 120, 80);
    form->SetBounds(50, 200, 120, 80);
    // The form hides itself from inside its own deactivation.
    form->OnDeactivate = [form](TObject*) { form->Hide(); };
    from->Show();
    clicked->ShowInactive();
    TRealInput input;
    ASSERT_TRUE(input.Click({60, 60}));
    ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == from->Handle(); }));
    form->Show();
    ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == form->Handle(); }));
    int fromActivated = 0;
    // Counted only from here, after from's own activation, so any activation on the way shows up.
    from->OnActivate = [&](TObject*) { ++fromActivated; };
    ASSERT_TRUE(input.Click({210, 60}));
    EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == clicked->Handle() && !IsWindowVisible(form->Handle()); }));
    EXPECT_EQ(Screen->ActiveForm(), clicked);
    EXPECT_EQ(fromActivated, 0);
    delete form;
    delete clicked;
    delete from;
}

TEST_F(FormTest, AShowHandlerThatRaisesLeavesTheFormHiddenAndALaterShowTriesAgain) {
    auto* form = NewForm<TCountingForm>(nullptr);
    bool fail = true;
    // Replaces the counting handler; it still counts, then throws while fail is set.
    form->OnShow = [&](TObject*) {
        ++form->Shown;
        if (fail) throw Exception("no data");
    };
    EXPECT_THROW(form->Show(), Exception);
    // Neither the wrapper's flag nor the window is left visible after the throw.
    EXPECT_FALSE(form->Visible());
    EXPECT_FALSE(IsWindowVisible(form->Handle()));
    fail = false;
    form->Show();
    // The second Show runs OnShow again, so the count is 2.
    EXPECT_EQ(form->Shown, 2);
    EXPECT_TRUE(form->Visible());
    EXPECT_TRUE(IsWindowVisible(form->Handle()));
    delete form;
}

TEST_F(FormTest, CloseOnHiddenFormRunsBothEvents) {
    auto* form = NewForm<TCountingForm>(nullptr);
    form->AllowClose = false;
    // Close on a form never shown still asks OnCloseQuery, and a refusal stops before OnClose.
    form->Close();
    EXPECT_EQ(form->Queried, 1);
    EXPECT_EQ(form->Closed, 0);
    form->AllowClose = true;
    form->Close();
    EXPECT_EQ(form->Queried, 2);
    EXPECT_EQ(form->Closed, 1);
    delete form;
}

TEST_F(FormTest, CloseWithCaFreeDeletesAfterTheMessage) {
    auto* form = NewForm<TCountingForm>(nullptr);
    form->Show();
    form->Action = caFree;
    const int before = Screen->FormCount();
    // Posted so the form handles WM_CLOSE in the message loop and the caFree deletion follows it;
    // the test never deletes form itself.
    PostMessageW(form->Handle(), WM_CLOSE, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return Screen->FormCount() == before - 1; }));
}

TEST_F(FormTest, CloseQueryCanKeepTheFormOpen) {
    auto* form = NewForm<TCountingForm>(nullptr);
    form->Show();
    form->AllowClose = false;
    // A sent WM_CLOSE goes through the query; the refusal leaves the window shown and OnClose
    // unrun.
    SendMessageW(form->Handle(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindowVisible(form->Handle()));
    EXPECT_EQ(form->Closed, 0);
    delete form;
}

TEST_F(FormTest, ShowModalEscapeGivesCancel) {
    auto* form = NewForm<TCountingForm>(nullptr);
    // Posted before ShowModal so its loop receives Escape from the queue.
    PostMessageW(form->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_FALSE(form->Visible());
    // Escape ends the loop through the close path, running each close event once.
    EXPECT_EQ(form->Queried, 1);
    EXPECT_EQ(form->Closed, 1);
    delete form;
}

TEST_F(FormTest, ShowModalCloseBoxGivesCancelAndQueryCanRefuse) {
    auto* form = NewForm<TCountingForm>(nullptr);
    form->AllowClose = false;
    int refusals = 0;
    form->OnCloseQuery = [&](TObject*, bool& canClose) {
        canClose = ++refusals > 1;   // refuse once, then allow
    };
    // Two closes are queued: the first is refused, the second accepted, ending the loop with
    // mrCancel.
    PostMessageW(form->Handle(), WM_CLOSE, 0, 0);
    PostMessageW(form->Handle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_EQ(refusals, 2);
    delete form;
}

TEST_F(FormTest, ModalResultFromCodeEndsTheLoopAndOtherFormsAreDisabledMeanwhile) {
    auto* other = NewForm<TCountingForm>(nullptr);
    other->Show();
    auto* form = NewForm<TCountingForm>(nullptr);
    bool otherDisabled = false;
    TTimer timer(nullptr);
    // The timer fires inside ShowModal's loop, records whether other is disabled at that moment,
    // then ends the loop by setting ModalResult.
    timer.SetInterval(10);
    timer.OnTimer = [&](TObject*) {
        otherDisabled = !IsWindowEnabled(other->Handle());
        form->SetModalResult(mrOk);
    };
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_TRUE(otherDisabled);
    // After the loop ends, other is enabled again.
    EXPECT_TRUE(IsWindowEnabled(other->Handle()));
    // ShowModal on a form that is already visible raises EInvalidOperation.
    EXPECT_THROW({ form->Show(); form->ShowModal(); }, EInvalidOperation);
    delete form;
    delete other;
}

TEST_F(FormTest, LayeredFormWithAlphaBlend) {
    auto* form = NewForm<TCountingForm>(nullptr);
    // Blending is set before the window is shown; the layered style and attributes are present
    // once it is.
    form->SetAlphaBlend(true);
    form->SetAlphaBlendValue(128);
    form->Show();
    EXPECT_TRUE(GetWindowLongPtrW(form->Handle(), GWL_EXSTYLE) & WS_EX_LAYERED);
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(form->Handle(), nullptr, &alpha, &flags));
    EXPECT_EQ(alpha, 128);
    EXPECT_TRUE(flags & LWA_ALPHA);
    // Changing the value on a layered window updates its attributes at once.
    form->SetAlphaBlendValue(200);
    GetLayeredWindowAttributes(form->Handle(), nullptr, &alpha, &flags);
    EXPECT_EQ(alpha, 200);
    // Turning blending off removes WS_EX_LAYERED again.
    form->SetAlphaBlend(false);
    EXPECT_FALSE(GetWindowLongPtrW(form->Handle(), GWL_EXSTYLE) & WS_EX_LAYERED);
    delete form;
}

TEST_F(FormTest, BorderStylesAndIcons) {
    auto* form = NewForm<TCountingForm>(nullptr);
    form->SetBorderStyle(bsDialog);
    // Empty border icons remove the system menu while the dialog style keeps the caption.
    form->SetBorderIcons({});
    LONG_PTR style = GetWindowLongPtrW(form->Handle(), GWL_STYLE);
    EXPECT_TRUE(style & WS_CAPTION);
    EXPECT_FALSE(style & WS_SYSMENU);
    // bsNone makes the window a popup without caption.
    form->SetBorderStyle(bsNone);
    style = GetWindowLongPtrW(form->Handle(), GWL_STYLE);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_FALSE(style & WS_CAPTION);
    form->SetFormStyle(fsStayOnTop);
    EXPECT_TRUE(GetWindowLongPtrW(form->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    // Client size is set apart from the frame, so ClientWidth and ClientHeight read back the exact
    // values.
    form->SetClientSize(136, 131);
    EXPECT_EQ(form->ClientWidth(), 136);
    EXPECT_EQ(form->ClientHeight(), 131);
    delete form;
}

TEST_F(FormTest, ScreenCentreAndFormList) {
    const int before = Screen->FormCount();
    auto* form = NewForm<TCountingForm>(nullptr);
    EXPECT_EQ(Screen->FormCount(), before + 1);
    // A new form is appended at the end of Screen's list.
    EXPECT_EQ(Screen->Forms(before), form);
    form->SetPosition(poScreenCenter);
    form->Show();
    // Centred on the primary screen: for a 1920-pixel screen and a 120-pixel form, Left is (1920 -
    // 120) / 2 = 900.
    EXPECT_EQ(form->Left(), (Screen->Width() - form->Width()) / 2);
    EXPECT_EQ(form->Top(), (Screen->Height() - form->Height()) / 2);
    delete form;
    EXPECT_EQ(Screen->FormCount(), before);
}

TEST_F(FormTest, ActiveFormFollowsActivationAndDesktopCentre) {
    auto* first = NewForm<TCountingForm>(nullptr);
    auto* second = NewForm<TCountingForm>(nullptr);
    second->SetPosition(poDesktopCenter);
    first->Show();
    EXPECT_TRUE(PumpUntil([&] { return Screen->ActiveForm() == first; }));
    second->Show();
    EXPECT_TRUE(PumpUntil([&] { return Screen->ActiveForm() == second; }));
    const int x0 = GetSystemMetrics(SM_XVIRTUALSCREEN), y0 = GetSystemMetrics(SM_YVIRTUALSCREEN);
    // Desktop centre uses the virtual screen spanning all monitors, offset by its origin, which
    // can be negative.
    EXPECT_EQ(second->Left(), x0 + (GetSystemMetrics(SM_CXVIRTUALSCREEN) - second->Width()) / 2);
    EXPECT_EQ(second->Top(), y0 + (GetSystemMetrics(SM_CYVIRTUALSCREEN) - second->Height()) / 2);
    delete second;
    // Deleting the active form stops it being reported as ActiveForm.
    EXPECT_NE(Screen->ActiveForm(), second);
    delete first;
    // With no forms left, ActiveForm is null.
    EXPECT_EQ(Screen->ActiveForm(), nullptr);
}

TEST_F(FormTest, AlignTopStacksAndHidingClosesTheGap) {
    auto* form = NewForm<TCountingForm>(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, 200, 200);
    TCustomControl* panels[3];
    for (int i = 0; i < 3; ++i) {
        panels[i] = new TCustomControl(form);
        // Initial tops 0, 30 and 60 are replaced by stacking: each top-aligned panel sits under
        // the one before, giving 0, 20 and 40, and widens to the form's 200.
        panels[i]->SetBounds(0, i * 30, 50, 20);
        panels[i]->SetParent(form);
        panels[i]->SetAlign(alTop);
    }
    EXPECT_EQ(panels[1]->Top(), 20);
    EXPECT_EQ(panels[2]->Top(), 40);
    EXPECT_EQ(panels[2]->Width(), 200);
    // Hiding panel 1 moves panel 2 up into its place; showing it again restores the order.
    panels[1]->Hide();
    EXPECT_EQ(panels[2]->Top(), 20);
    panels[1]->Show();
    EXPECT_EQ(panels[1]->Top(), 20);
    EXPECT_EQ(panels[2]->Top(), 40);
    auto* client = new TCustomControl(form);
    client->SetParent(form);
    client->SetAlign(alClient);
    // alClient takes what is left: top 60 under three 20-pixel panels, height 200 - 60 = 140.
    EXPECT_EQ(client->Top(), 60);
    EXPECT_EQ(client->Height(), 140);
    delete form;
}

// The client origin lies inside the frame, the same before and after the window exists,
// and windowless children count from it.
TEST_F(FormTest, ClientOriginIsInsideTheFrameWithOrWithoutAWindow) {
    auto* form = NewForm<TCountingForm>(nullptr);
    form->SetBorderStyle(bsSingle);
    form->SetBounds(100, 120, 200, 150);
    auto* child = new TCustomControl(form);
    child->SetParent(form);
    child->SetBounds(10, 20, 50, 40);
    // With no window yet, ClientOrigin comes from the bounds and border style alone.
    ASSERT_FALSE(form->HandleAllocated());
    const TPoint before = form->ClientOrigin();
    EXPECT_GT(before.Y, 120);   // below the caption
    const TPoint childBefore = child->ClientOrigin();
    // Creating the window must not shift the origin computed before.
    form->HandleNeeded();
    POINT p{0, 0};
    ClientToScreen(form->Handle(), &p);
    EXPECT_EQ(form->ClientOrigin(), (TPoint{p.x, p.y}));
    EXPECT_EQ(before, form->ClientOrigin());
    EXPECT_EQ(childBefore, child->ClientOrigin());
    EXPECT_EQ(child->ClientOrigin(), (TPoint{p.x + 10, p.y + 20}));
    // (1,2) in the child maps to (11,22) in the form because the child sits at (10,20).
    EXPECT_EQ(form->ScreenToClient(child->ClientToScreen({1, 2})), (TPoint{11, 22}));
    delete form;
}

TEST_F(FormTest, ChildHandleFirstMakesTheParentAndOneChildWindow) {
    auto* form = NewForm<TCountingForm>(nullptr);
    auto* child = new TCustomControl(form);
    child->SetParent(form);
    child->SetBounds(10, 20, 50, 40);
    // Asking the child for its handle creates the form's window first.
    HWND h = child->Handle();
    ASSERT_TRUE(form->HandleAllocated());
    EXPECT_EQ(GetParent(h), form->Handle());
    EXPECT_EQ(GetWindow(form->Handle(), GW_CHILD), h);
    // The child is the form's only child window.
    EXPECT_EQ(GetWindow(h, GW_HWNDNEXT), nullptr);
    delete form;
}

TEST_F(FormTest, WindowProcHookSeesMessagesAndCanCallTheOldOne) {
    auto* form = NewForm<TCountingForm>(nullptr);
    // Keeps the previous procedure so the hook can pass messages on and be restored later.
    TWndMethod old = form->WindowProc;
    std::vector<UINT> seen;
    form->WindowProc = [&](TMessage& m) {
        if (m.Msg == WM_APP + 5) {   // handled by the hook alone
            m.Result = 42;
            // Handled with Result set makes SendMessageW return 42 without the old procedure
            // running.
            m.Handled = true;
            return;
        }
        seen.push_back(m.Msg);
        old(m);
    };
    EXPECT_EQ(SendMessageW(form->Handle(), WM_APP + 5, 0, 0), 42);
    SendMessageW(form->Handle(), WM_CLOSE, 0, 0);   // reaches Close through the old procedure
    EXPECT_EQ(form->Closed, 1);
    EXPECT_NE(std::find(seen.begin(), seen.end(), UINT(WM_CLOSE)), seen.end());
    // Restored before deleting so the form's destruction goes through its original procedure.
    form->WindowProc = old;
    delete form;
}

}  // namespace
