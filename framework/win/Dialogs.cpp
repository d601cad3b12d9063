#include "framework/win/Dialogs.h"

#include "framework/win/Application.h"
#include "framework/win/WinUtil.h"

namespace {
MessageBoxService* gService = nullptr;
}

void SetMessageBoxService(MessageBoxService* service) { gService = service; }

int MessageBoxRecorder::Show(HWND, const std::string& text, const std::string& caption, UINT flags) {
    Calls.push_back({text, caption, flags});
    return (flags & 0xF) == MB_OK ? IDOK : Answer;
}

// The active window owns the box and is active again after it; the hidden application
// window owns it when no window is shown.
int MessageBox(const std::string& text, const std::string& caption, UINT flags) {
    const HWND active = GetActiveWindow();
    const HWND owner = Application->OwnerFor(active);
    if (gService) return gService->Show(owner, text, caption, flags);
    const int answer = MessageBoxW(owner, Wide(text).c_str(), Wide(caption).c_str(), flags);
    ActivateAgain(active);
    return answer;
}

void ShowMessage(const std::string& text) { MessageBox(text, Application->Title(), MB_OK); }

bool AskYesNo(const std::string& text) { return MessageBox(text, "询问", MB_YESNO | MB_ICONQUESTION) == IDYES; }
