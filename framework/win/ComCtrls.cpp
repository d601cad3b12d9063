/*
 * Wraps the progress bar, up-down and date-time picker system controls over TSystemControl:
 * CreateParams names the system class, and CreateWnd pushes the stored range, position or value
 * into each new window. Setters keep the value in fields and forward it only when a handle exists,
 * so settings made before creation, or kept across RecreateWnd, are applied then. Notifications
 * arrive as CN_NOTIFY in WndProc: the up-down's own stepping is replaced by Step, and the picker
 * copies a changed date back into FDateTime before firing OnChange.
 */
#include "framework/win/ComCtrls.h"

#include <algorithm>
#include <utility>

#include "framework/win/WinUtil.h"

//--- TProgressBar

TProgressBar::TProgressBar(TComponent* AOwner) : TSystemControl(AOwner) { TControl::SetBounds(0, 0, 150, 17); }

void TProgressBar::CreateParams(TCreateParams& p) {
    TSystemControl::CreateParams(p);
    p.SubclassOf = PROGRESS_CLASSW;
}

void TProgressBar::CreateWnd() {
    TSystemControl::CreateWnd();
    // The range goes first so the window's own range does not clip the position; for example,
    // position 150 with range 0..200 would otherwise be cut to the window's default range.
    SendMessageW(FHandle, PBM_SETRANGE32, FMin, FMax);
    SendMessageW(FHandle, PBM_SETPOS, FPosition, 0);
}

void TProgressBar::SetRange(int min, int max) {
    // An equal minimum and maximum is accepted; SetRange(10, 5) throws and leaves the fields
    // unchanged.
    if (min > max) throw EInvalidOperation("Progress bar range " + std::to_string(min) + ".." + std::to_string(max) + " is empty");
    FMin = min;
    FMax = max;
    if (HandleAllocated()) SendMessageW(FHandle, PBM_SETRANGE32, min, max);
    // Re-clamps the stored position into the new range: position 80 after SetRange(0, 50) becomes
    // 50.
    SetPosition(FPosition);
}

void TProgressBar::SetPosition(int value) {
    FPosition = std::clamp(value, FMin, FMax);
    if (HandleAllocated()) SendMessageW(FHandle, PBM_SETPOS, FPosition, 0);
}

//--- TUpDown

TUpDown::TUpDown(TComponent* AOwner) : TSystemControl(AOwner) { TControl::SetBounds(0, 0, 17, 25); }

void TUpDown::CreateParams(TCreateParams& p) {
    TSystemControl::CreateParams(p);
    p.SubclassOf = UPDOWN_CLASSW;
}

void TUpDown::CreateWnd() {
    TSystemControl::CreateWnd();
    SendMessageW(FHandle, UDM_SETRANGE32, FMin, FMax);
    SendMessageW(FHandle, UDM_SETPOS32, 0, FPosition);
}

void TUpDown::SetMin(int value) {
    FMin = value;
    if (HandleAllocated()) SendMessageW(FHandle, UDM_SETRANGE32, FMin, FMax);
    SetPosition(FPosition);
}

void TUpDown::SetMax(int value) {
    FMax = value;
    if (HandleAllocated()) SendMessageW(FHandle, UDM_SETRANGE32, FMin, FMax);
    SetPosition(FPosition);
}

void TUpDown::SetPosition(int value) {
    // SetMin and SetMax do not order the bounds, so the upper limit is widened to keep clamp's low
    // <= high; with FMin 10 and FMax 5 the position becomes 10.
    FPosition = std::clamp(value, FMin, std::max(FMin, FMax));
    if (HandleAllocated()) SendMessageW(FHandle, UDM_SETPOS32, 0, FPosition);
}

void TUpDown::Step(TUDBtnType Button) {
    // Position 9, increment 2 and maximum 10 give 11, which becomes FMin when FWrap is set and 10
    // otherwise.
    int p = FPosition + (Button == btNext ? FIncrement : -FIncrement);
    if (p > FMax) p = FWrap ? FMin : FMax;
    if (p < FMin) p = FWrap ? FMax : FMin;
    SetPosition(p);
    // Fires after the position is set, so the handler reads the new value.
    if (TUDClickEvent h = OnClick) h(this, Button);
}

// The window's own stepping is refused (result 1) so that Step alone moves the position.
void TUpDown::WndProc(TMessage& m) {
    if (m.Msg == CN_NOTIFY && reinterpret_cast<NMHDR*>(m.LParam)->code == UDN_DELTAPOS) {
        // Only the sign of iDelta is used; the step is always FIncrement.
        Step(reinterpret_cast<NMUPDOWN*>(m.LParam)->iDelta > 0 ? btNext : btPrev);
        m.Result = 1;
        m.Handled = true;
        return;
    }
    TSystemControl::WndProc(m);
}

//--- TDateTimePicker

namespace {

SYSTEMTIME ToSystemTime(TDateTime value) {
    int y, mo, d, h, mi, s, ms;
    DecodeDate(value, y, mo, d);
    DecodeTime(value, h, mi, s, ms);
    SYSTEMTIME st{};
    st.wYear = WORD(y);
    st.wMonth = WORD(mo);
    st.wDay = WORD(d);
    st.wDayOfWeek = WORD(DayOfWeek(value) - 1);
    st.wHour = WORD(h);
    st.wMinute = WORD(mi);
    st.wSecond = WORD(s);
    st.wMilliseconds = WORD(ms);
    return st;
}

// The control's calendar starts on 1752-09-14 (its first Gregorian day in Britain). The
// day is compared, not the value: before 1899-12-30 a time of day lowers the value.
bool CanShow(TDateTime value) {
    static const TDateTime first = EncodeDate(1752, 9, 14), last = EncodeDate(9999, 12, 31);
    const TDateTime day = DateOf(value);
    return day >= first && day <= last;
}

// Every field except wDayOfWeek is compared.
bool SameSystemTime(const SYSTEMTIME& a, const SYSTEMTIME& b) {
    return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay && a.wHour == b.wHour &&
           a.wMinute == b.wMinute && a.wSecond == b.wSecond && a.wMilliseconds == b.wMilliseconds;
}

}  // namespace

TDateTimePicker::TDateTimePicker(TComponent* AOwner) : TSystemControl(AOwner), FDateTime(Now()) {
    SetColor(clWindow);
    FTabStop = true;
    TControl::SetBounds(0, 0, 186, 21);
}

void TDateTimePicker::CreateParams(TCreateParams& p) {
    TSystemControl::CreateParams(p);
    p.SubclassOf = DATETIMEPICK_CLASSW;
    p.Caption.clear();
    // The format style is fixed at creation, which is why SetKind recreates the window.
    p.Style |= WS_TABSTOP | (FKind == dtkTime ? DTS_TIMEFORMAT : DTS_SHORTDATEFORMAT);
}

void TDateTimePicker::CreateWnd() {
    TSystemControl::CreateWnd();
    // A custom format is reapplied to each new window before its value is sent.
    if (!FFormat.empty()) SendMessageW(FHandle, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(Wide(FFormat).c_str()));
    SendValue();
}

bool TDateTimePicker::SendValue() {
    // Without a window there is nothing to refuse; CreateWnd sends the value later.
    if (!HandleAllocated()) return true;
    SYSTEMTIME st = ToSystemTime(FDateTime);
    return SendMessageW(FHandle, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st)) != 0;
}

void TDateTimePicker::SetKind(TDateTimeKind value) {
    if (value == FKind) return;
    FKind = value;
    RecreateWnd();
}

// A value the control cannot show is refused, so that the value read back is always the
// one shown.
bool TDateTimePicker::SetDateTime(TDateTime value) {
    ToSystemTime(value);   // raises EConvertError for a value outside the calendar
    if (!CanShow(value)) return false;
    // FDateTime must hold the new value before SendValue reads it, and the old value is kept for
    // the rollback if the control refuses it.
    const TDateTime old = std::exchange(FDateTime, value);
    if (SendValue()) return true;
    FDateTime = old;
    return false;
}

namespace {

// A day and a time of day as one value: before 1899-12-30 the days count back while the
// time still adds to the day (-1.25 is 1899-12-29 06:00).
TDateTime DayAndTime(TDateTime day, TDateTime time) { return day >= 0 ? day + time : day - time; }

}  // namespace

// SetDate keeps the current time of day, and SetTime keeps the current day.
bool TDateTimePicker::SetDate(TDateTime value) { return SetDateTime(DayAndTime(DateOf(value), TimeOf(FDateTime))); }

bool TDateTimePicker::SetTime(TDateTime value) { return SetDateTime(DayAndTime(DateOf(FDateTime), TimeOf(value))); }

void TDateTimePicker::SetFormat(const std::string& value) {
    FFormat = value;
    if (HandleAllocated())
        SendMessageW(FHandle, DTM_SETFORMATW, 0, value.empty() ? 0 : reinterpret_cast<LPARAM>(Wide(value).c_str()));
}

void TDateTimePicker::Change() {
    if (TNotifyEvent h = OnChange) h(this);
}

// DTN_DATETIMECHANGE also comes when nothing changed (Wine sends it for every set); only
// a new value counts.
void TDateTimePicker::WndProc(TMessage& m) {
    if (m.Msg == CN_NOTIFY && reinterpret_cast<NMHDR*>(m.LParam)->code == DTN_DATETIMECHANGE) {
        auto* change = reinterpret_cast<NMDATETIMECHANGE*>(m.LParam);
        const SYSTEMTIME& st = change->st;
        // A change without a valid date is ignored, and a value equal to FDateTime, such as the
        // echo of SendValue, fires no OnChange.
        if (change->dwFlags == GDT_VALID && !SameSystemTime(st, ToSystemTime(FDateTime))) {
            FDateTime = EncodeDateTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, st.wMilliseconds);
            Change();
        }
        // Handled even when nothing changed, so the notification never reaches the base procedure.
        m.Handled = true;
        return;
    }
    TSystemControl::WndProc(m);
}
