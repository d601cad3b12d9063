/*
 * Runs the application's message loop and the services around it: a lazily made hidden owner
 * window, message filters, hover hints, dialog keys, minimizing every form together, deferred
 * deletes and central exception reporting. HandleMessage idles when the queue is empty, then gives
 * one message to ProcessMessage, which tries the filters, the hint tracker and the form's dialog
 * keys before translating and dispatching it. DeferDelete queues components in FDeferred, and they
 * are deleted when the hidden window receives the private message posted for them. The hint
 * members FHintControl, FHintShown, FHintTimer and FHintWindow are shared: IsHintMsg picks the
 * control and starts the pause, HintTimer shows and then hides the hint, and CancelHint resets
 * them. AllocateHWnd and DeallocateHWnd pair a message-only window with a heap-held handler kept
 * in the window's user data.
 */
#include "framework/win/Application.h"

#include <algorithm>

#include "framework/win/Bitmap.h"
#include "framework/win/Dialogs.h"
#include "framework/win/WinTimerService.h"
#include "framework/win/WinUtil.h"

namespace {
// Posted to the hidden window by DeferDelete; AppWndProc answers it by running DeleteDeferred.
constexpr UINT WM_DEFERRED_DELETE = WM_APP + 0x3F20;
// gTimers is defined before gApplication in the same unit, so it is constructed before the
// application and destroyed after it; the application's constructor installs it and its destructor
// removes it.
WinTimerService gTimers;
TApplication gApplication;
}  // namespace

TApplication* Application = &gApplication;

//--- THintWindow

THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner) {
    FVisible = false;
    FColor = clInfoBk;
}

void THintWindow::CreateParams(TCreateParams& p) {
    TCustomControl::CreateParams(p);
    // A bordered pop-up owned by the hidden application window; the tool-window style keeps it off
    // the taskbar, and topmost keeps it above the forms.
    p.Style = WS_POPUP | WS_BORDER;
    p.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    p.WndParent = Application->Handle();
    p.WinClassName = L"VorpenHintWindow";
}

TRect THintWindow::CalcHintRect(int maxWidth, const std::string& hint) {
    // Measured on a 1x1 bitmap with the hint's font: DT_CALCRECT wraps at maxWidth and only sets
    // Right and Bottom. The padding covers Paint's 2-pixel side inset and 1-pixel top and bottom
    // inset, plus the border; for example, text measuring 120x15 gives a 126x19 rectangle.
    TBitmap measure(1, 1);
    measure.Canvas().Font().Assign(Font());
    TRect r = Rect(0, 0, maxWidth, 0);
    measure.Canvas().DrawText(hint, r, DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    return Rect(0, 0, r.Right + 6, r.Bottom + 4);
}

void THintWindow::ActivateHint(const TRect& r, const std::string& hint) {
    SetText(hint);
    SetBounds(r.Left, r.Top, r.Width(), r.Height());
    // SWP_NOACTIVATE shows the hint without taking activation from the form under the mouse.
    SetWindowPos(Handle(), HWND_TOPMOST, r.Left, r.Top, r.Width(), r.Height(), SWP_SHOWWINDOW | SWP_NOACTIVATE);
    Invalidate();
}

void THintWindow::Paint() {
    TRect r = ClientRect();
    Canvas().Brush().SetColor(Color());
    Canvas().FillRect(r);
    Canvas().Font().Assign(Font());
    Canvas().Font().SetColor(clInfoText);
    // A clear brush lets the text draw over the fill just made; the inset below matches
    // CalcHintRect's padding.
    Canvas().Brush().SetStyle(bsClear);
    r = Rect(2, 1, r.Right - 2, r.Bottom - 1);
    Canvas().DrawText(Caption(), r, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
}

//--- TApplication

TApplication::TApplication() : TComponent(nullptr) {
    // The installed timer service drives the TTimer that times hints; the default factory makes a
    // plain THintWindow.
    SetTimerService(&gTimers);
    FHintClass = [](TComponent* owner) { return new THintWindow(owner); };
}

// Forms go first, newest first, each told OnDestroy while everything is still whole.
TApplication::~TApplication() {
    FHintWindow.reset();
    for (int i = ComponentCount() - 1; i >= 0; --i)
        if (auto* form = dynamic_cast<TForm*>(Components(i))) form->BeforeDestruction();
    // Frees every owned component, including FHintTimer, before the hidden window goes and before
    // the timer service is removed.
    DestroyComponents();
    if (FHandle) DestroyWindow(FHandle);
    SetTimerService(nullptr);
}

void TApplication::Initialize() { Handle(); }

// A null or hidden active window falls back to the hidden owner window, which Handle makes if it
// does not yet exist.
HWND TApplication::OwnerFor(HWND active) { return active && IsWindowVisible(active) ? active : Handle(); }

HWND TApplication::Handle() {
    if (FHandle) return FHandle;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = AppWndProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hIcon = LoadIconW(nullptr, MAKEINTRESOURCEW(32517));
    wc.lpszClassName = L"VorpenApplication";
    RegisterClassExW(&wc);
    // A zero-sized captioned pop-up at the screen centre; it carries the title, which SetTitle
    // keeps current after creation.
    FHandle = CreateWindowExW(0, wc.lpszClassName, Wide(FTitle).c_str(),
                              WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                              GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr,
                              nullptr, wc.hInstance, nullptr);
    // A failed creation leaves FHandle null, so the next call tries again.
    if (!FHandle) RaiseLastOSError("CreateWindowEx (application window)");
    return FHandle;
}

void TApplication::SetTitle(const std::string& value) {
    FTitle = value;
    if (FHandle) SetWindowTextW(FHandle, Wide(value).c_str());
}

void TApplication::Run() {
    // The main form is not shown if Terminate was already called, for example while the forms were
    // being created.
    if (FMainForm && ShowMainForm && !FTerminated) FMainForm->SetVisible(true);
    while (!FTerminated) HandleMessage();
}

void TApplication::Terminate() {
    FTerminated = true;
    // The posted WM_QUIT also ends a nested ProcessMessages loop, because ProcessMessage returns
    // false for it.
    PostQuitMessage(0);
}

void TApplication::Minimize() {
    if (FMinimized) return;
    FMinimized = true;
    FMinimizedForms.clear();
    // Only forms that have a window and show it are recorded, so Restore brings back exactly what
    // was hidden. The handler is copied before the call so that it stays alive even if it
    // reassigns OnMinimize.
    for (int i = 0; i < Screen->FormCount(); ++i) {
        TForm* form = Screen->Forms(i);
        if (form->HandleAllocated() && IsWindowVisible(form->Handle())) FMinimizedForms.push_back(form->Handle());
    }
    for (HWND h : FMinimizedForms) ShowWindow(h, SW_HIDE);
    if (TNotifyEvent h = OnMinimize) h(this);
}

// Forms freed meanwhile are skipped; each form comes back where it was.
void TApplication::Restore() {
    if (!FMinimized) return;
    FMinimized = false;
    // The list is emptied before any form shows. A form whose Visible became false while minimized
    // stays hidden; SW_SHOWNA shows the others without activating them.
    for (HWND h : std::exchange(FMinimizedForms, {}))
        if (auto* form = dynamic_cast<TForm*>(TWinControl::FromHandle(h)); form && form->Visible())
            ShowWindow(h, SW_SHOWNA);
    if (TNotifyEvent h = OnRestore) h(this);
}

// What the idle work posts or sends is handled before the loop waits.
void TApplication::HandleMessage() {
    MSG msg;
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        Idle();
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) WaitMessage();
    }
    // This can find nothing, because PeekMessage handles sent messages itself; the call then just
    // returns to Run.
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ProcessMessage(msg);
}

void TApplication::Idle() {
    try {
        // A failing action update is reported, and the loop keeps running.
        UpdateActions();
    } catch (...) {
        HandleException(this);
    }
}

void TApplication::ProcessMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        if (!ProcessMessage(msg)) break;
}

// Returns false at WM_QUIT.
bool TApplication::ProcessMessage(MSG& msg) {
    // Sets the flag that ends Run, whether the quit came from Terminate or from elsewhere.
    if (msg.message == WM_QUIT) {
        FTerminated = true;
        return false;
    }
    try {
        // A copy is walked, so a filter may add or remove filters, including itself. Filters run
        // in ascending id, which is the order they were added.
        for (auto& [id, filter] : std::map<int, TMessageFilter>(FFilters))
            if (filter(msg)) return true;
        // IsHintMsg returns false on every path, so it only observes; a dialog key that the form
        // handles uses up the message.
        if (IsHintMsg(msg) || IsDialogKey(msg)) return true;
    } catch (...) {
        // A failure in a filter or dialog key is reported, and the message is dropped instead of
        // dispatched.
        HandleException(this);
        return true;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    return true;
}

bool TApplication::IsDialogKey(const MSG& msg) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
    // The root ancestor is used, so a key pressed in any nested child reaches its form; a root
    // that is not a form passes the key on.
    auto* form = dynamic_cast<TForm*>(TWinControl::FromHandle(GetAncestor(msg.hwnd, GA_ROOT)));
    return form && form->DialogKey(static_cast<WORD>(msg.wParam), KeyboardShiftState());
}

int TApplication::AddMessageFilter(TMessageFilter filter) {
    // Ids start at 1 and are never reused, so removing a stale id erases nothing.
    FFilters[FNextFilter] = std::move(filter);
    return FNextFilter++;
}

void TApplication::RemoveMessageFilter(int id) { FFilters.erase(id); }

void TApplication::HandleException(TObject* Sender) noexcept {
    try {
        // Rethrows the exception in flight to sort it; with none in flight, throw; calls
        // std::terminate. Every reporting step is wrapped so that the noexcept promise holds.
        throw;
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        try {
            if (OnException) OnException(Sender, e);
            else ShowException(e);
        } catch (...) {
        }
    } catch (...) {
        try {
            ShowException(Exception("Unknown exception"));
        } catch (...) {
        }
    }
}

void TApplication::ShowException(const std::exception& E) {
    // A period closes the text unless it already ends in a character at or below '.' in ASCII ('!', ',', '.'...).
    std::string text = E.what();
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    // Goes through the framework's MessageBox, so an installed MessageBoxService receives it as
    // well.
    MessageBox(text, FTitle, MB_OK | MB_ICONSTOP);
}

//--- Deferred deletes

void TApplication::DeferDelete(TComponent* component) {
    // Null and duplicate requests are ignored, so each component is deleted once. The free
    // notification removes an entry whose component is freed some other way first.
    if (!component || std::find(FDeferred.begin(), FDeferred.end(), component) != FDeferred.end()) return;
    FDeferred.push_back(component);
    component->FreeNotification(this);
    PostMessageW(Handle(), WM_DEFERRED_DELETE, 0, 0);
}

void TApplication::DeleteDeferred() {
    // The list is read again after each delete, because a deletion may defer more components or
    // free queued ones, which Notification then drops. Extra posted messages find the list empty.
    while (!FDeferred.empty()) {
        TComponent* c = FDeferred.front();
        FDeferred.erase(FDeferred.begin());
        // The entry is removed and the link undone before delete, so nothing left in FDeferred
        // points at the component.
        c->RemoveFreeNotification(this);
        if (auto* form = dynamic_cast<TForm*>(c)) form->BeforeDestruction();
        delete c;
    }
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != TOperation::opRemove) return;
    // FHintControl is cleared before CancelHint so that CancelHint does not call
    // RemoveFreeNotification on the component being freed.
    FDeferred.erase(std::remove(FDeferred.begin(), FDeferred.end(), AComponent), FDeferred.end());
    if (AComponent == FHintControl) {
        FHintControl = nullptr;
        CancelHint();
    }
}

void TApplication::FormDestroyed(TForm* form) {
    // Clearing the main form makes a WM_CLOSE on the hidden window call Terminate instead of using
    // the freed form.
    if (form == FMainForm) FMainForm = nullptr;
    if (FHintControl && FHintControl->ParentForm() == form) CancelHint();
}

LRESULT CALLBACK TApplication::AppWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_DEFERRED_DELETE) {
        try {
            // Exceptions are reported here and never leave the Win32 callback.
            Application->DeleteDeferred();
        } catch (...) {
            Application->HandleException(Application);
        }
        return 0;
    }
    if (msg == WM_CLOSE) {   // closing the application window closes the main form
        if (TForm* main = Application->MainForm()) main->Close();
        else Application->Terminate();
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

//--- Hints: a control's Hint shows after a pause while the mouse rests on it.

void TApplication::SetShowHint(bool value) {
    // Switching hints on only enables tracking; the window is made at the next show.
    FShowHint = value;
    if (value) return;
    CancelHint();
    FHintWindow.reset();
}

void TApplication::SetHintWindowClass(THintWindowClass factory) {
    CancelHint();
    // The current window is dropped so the next hint comes from the new factory.
    FHintWindow.reset();
    FHintClass = std::move(factory);
}

void TApplication::CancelHint() {
    if (FHintTimer) FHintTimer->SetEnabled(false);
    if (FHintControl) FHintControl->RemoveFreeNotification(this);
    FHintControl = nullptr;
    // ReleaseHandle only hides the window; the object is kept and reused for the next hint.
    if (FHintWindow && FHintShown) FHintWindow->ReleaseHandle();
    FHintShown = false;
}

void TApplication::StartHintTimer(uint32_t interval) {
    if (!FHintTimer) {
        // Made on first use and owned by the application. Disabling before setting the interval
        // restarts the count, so each call begins a fresh pause.
        FHintTimer = new TTimer(this);
        FHintTimer->SetEnabled(false);
        FHintTimer->OnTimer = [this](TObject* s) { HintTimer(s); };
    }
    FHintTimer->SetEnabled(false);
    FHintTimer->SetInterval(interval);
    FHintTimer->SetEnabled(true);
}

// Follows the mouse: a move onto another control restarts the pause (the short one when
// a hint was showing), leaving the control's window or a click or key hides the hint.
bool TApplication::IsHintMsg(const MSG& msg) {
    if (!FShowHint) return false;
    // Without this, a move over the hint itself would find a control without a hint and cancel it.
    if (FHintWindow && FHintWindow->HandleAllocated() && msg.hwnd == FHintWindow->Handle()) return false;
    if (msg.message == WM_MOUSEMOVE) {
        TControl* c = TWinControl::FromHandle(msg.hwnd);
        if (auto* w = dynamic_cast<TWinControl*>(c)) {
            // The coordinates are signed 16-bit client values; the cast to short keeps negatives.
            // A windowless child under the point takes the place of its parent.
            POINT p{static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
            if (TControl* child = w->ControlAtPos({p.x, p.y})) c = child;
        }
        if (c && (!c->ShowHint() || c->Hint().empty())) c = nullptr;
        // The same control does not restart the pause, so after the hide tick the hint stays away
        // while the mouse stays on that control.
        if (c == FHintControl) return false;
        // Read before CancelHint clears it: moving from a shown hint onto another control waits
        // HintShortPause (50 ms by default) instead of HintPause (500 ms).
        const bool wasShown = FHintShown;
        CancelHint();
        if (!c) return false;
        FHintControl = c;
        c->FreeNotification(this);
        StartHintTimer(wasShown ? HintShortPause : HintPause);
    } else if (msg.message == WM_MOUSELEAVE) {
        // Leaving the parent ends a windowless control's hint; a windowed child's parent is
        // left when the mouse goes into the child (its leave may come after the child's move).
        TControl* left = TWinControl::FromHandle(msg.hwnd);
        if (FHintControl && (left == FHintControl ||
                             (left == FHintControl->Parent() && !dynamic_cast<TWinControl*>(FHintControl))))
            CancelHint();
    } else if (msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN || msg.message == WM_KEYDOWN) {
        CancelHint();
    }
    return false;
}

// First tick: the short part of "short|long" shows below the cursor. Second tick (the
// hide pause): it goes, and stays away until the mouse moves to another control.
void TApplication::HintTimer(TObject*) {
    // Each tick is treated as one-shot; StartHintTimer re-arms the timer when another tick is
    // wanted.
    FHintTimer->SetEnabled(false);
    if (!FHintControl) return;
    if (FHintShown) {
        FHintShown = false;
        if (FHintWindow) FHintWindow->ReleaseHandle();
        return;
    }
    std::string hint = FHintControl->Hint();
    // "Save|Saves the file" shows "Save"; with no '|', find returns npos and the whole text is
    // kept.
    hint = hint.substr(0, hint.find('|'));
    POINT at;
    GetCursorPos(&at);
    THintInfo info;
    info.HintControl = FHintControl;
    info.CursorPos = {at.x, at.y};
    // The hint starts two-thirds of a cursor height below the hot spot, and it wraps at a third of
    // the screen width.
    info.HintPos = {at.x, at.y + GetSystemMetrics(SM_CYCURSOR) * 2 / 3};
    info.HintMaxWidth = Screen->Width() / 3;
    info.HideTimeout = HintHidePause;
    bool canShow = true;
    if (TShowHintEvent h = OnShowHint) h(hint, canShow, info);
    // The handler may also have cancelled the hint, which clears FHintControl.
    if (!canShow || !FHintControl) return;   // refused: waits for the mouse to go to another control
    // Made with no owner; FHintWindow alone owns it.
    if (!FHintWindow) FHintWindow.reset(FHintClass(nullptr));
    TRect r = FHintWindow->CalcHintRect(info.HintMaxWidth, hint);
    FHintWindow->ActivateHint(Bounds(info.HintPos.X, info.HintPos.Y, r.Width(), r.Height()), hint);
    FHintShown = true;
    // The same timer is re-armed for HideTimeout; its next tick finds FHintShown set and hides the
    // hint.
    StartHintTimer(info.HideTimeout);
}

//--- Utility windows

namespace {

LRESULT CALLBACK UtilWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* method = reinterpret_cast<TWndMethod*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Messages sent during CreateWindowEx arrive before the user data is set, so they reach the
    // default procedure.
    if (!method) return DefWindowProcW(hwnd, msg, wParam, lParam);
    TMessage m{msg, wParam, lParam};
    try {
        TWndMethod call = *method;   // the handler may deallocate the window
        call(m);
    } catch (...) {
        Application->HandleException(Application);
    }
    // The default procedure runs unless the handler set Handled.
    return m.Handled ? m.Result : DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace

HWND AllocateHWnd(TWndMethod method) {
    // Registered once, on first call; a failed registration stays cached as 0, so every later call
    // raises.
    static const ATOM atom = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = UtilWndProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"VorpenUtilWindow";
        return RegisterClassExW(&wc);
    }();
    if (!atom) RaiseLastOSError("RegisterClassEx (utility window)");
    // HWND_MESSAGE makes a message-only window: it is never shown and only receives messages.
    HWND h = CreateWindowExW(0, MAKEINTATOM(atom), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr),
                             nullptr);
    if (!h) RaiseLastOSError("CreateWindowEx (utility window)");
    SetWindowLongPtrW(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new TWndMethod(std::move(method))));
    return h;
}

void DeallocateHWnd(HWND window) {
    if (!window || !IsWindow(window)) return;
    // Detaching the pointer first sends messages during DestroyWindow to the default procedure.
    // With the copy taken in UtilWndProc, this lets a handler deallocate its own window.
    auto* method = reinterpret_cast<TWndMethod*>(SetWindowLongPtrW(window, GWLP_USERDATA, 0));
    DestroyWindow(window);
    delete method;
}
