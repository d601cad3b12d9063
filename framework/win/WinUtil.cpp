/*
 * Converts between UTF-8 and the UTF-16 the Win32 W calls take, turns Win32 error codes into text
 * and EOSError exceptions, reads a window's text, rectangles and extended style, and looks up
 * procedures of system DLLs. RequiredSystemProc builds on SystemProc and SysErrorMessage, so a
 * missing DLL or procedure comes out as an EOSError carrying the system's text.
 */
#include "framework/win/WinUtil.h"

#include "framework/rtl/Encoding.h"

std::wstring Wide(std::string_view utf8) {
    std::u16string s = Utf8ToUtf16(utf8);
    // Copies each char16_t into a wchar_t; both are 16-bit units on Windows, so surrogate pairs
    // pass through unchanged.
    return std::wstring(s.begin(), s.end());
}

std::string Narrow(std::wstring_view utf16) {
    return Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(utf16.data()), utf16.size()));
}

std::string SysErrorMessage(DWORD code) {
    wchar_t* buffer = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its pointer
    // through &buffer, which is why that address is cast and why the buffer is released with
    // LocalFree.
    DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // n counts characters without the terminator; Trim drops the line break the system appends.
    std::string text = n ? Trim(Narrow(std::wstring_view(buffer, n))) : "";
    if (buffer) LocalFree(buffer);
    // A code with no system text, say 12345, gives "error 12345".
    return text.empty() ? "error " + std::to_string(code) : text;
}

void RaiseLastOSError(std::string_view what) {
    // Read before the message is built, since later calls may overwrite the thread's last error.
    DWORD code = GetLastError();
    throw EOSError(std::string(what) + " failed: " + SysErrorMessage(code), code);
}

std::string HwndText(HWND hwnd) {
    int n = GetWindowTextLengthW(hwnd);
    std::wstring text(n + 1, L'\0');
    // The buffer holds n characters plus the terminator and is then cut to the count
    // GetWindowTextW actually copied.
    text.resize(GetWindowTextW(hwnd, text.data(), n + 1));
    return Narrow(text);
}

RECT HwndClientRect(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    return r;
}

RECT HwndWindowRect(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r;
}

LONG_PTR HwndExStyle(HWND hwnd) { return GetWindowLongPtrW(hwnd, GWL_EXSTYLE); }

void ActivateAgain(HWND hwnd) {
    if (!hwnd || !IsWindow(hwnd) || !IsWindowVisible(hwnd) || !IsWindowEnabled(hwnd)) return;
    if (GetForegroundWindow() != hwnd) SetForegroundWindow(hwnd);
    if (GetActiveWindow() != hwnd) SetActiveWindow(hwnd);
}

// By the system folder's full path: LOAD_LIBRARY_SEARCH_SYSTEM32 is refused by a Windows 7
// without the loader update, which would leave every sound and file dialog dead there.
FARPROC SystemProc(const wchar_t* dll, const char* name) {
    HMODULE module = GetModuleHandleW(dll);
    if (!module) {
        wchar_t folder[MAX_PATH];
        const UINT n = GetSystemDirectoryW(folder, MAX_PATH);
        // Zero is failure; a result of MAX_PATH or more is the size needed, so the path did not
        // fit.
        if (n == 0 || n >= MAX_PATH) return nullptr;
        // Reached only when the DLL is not loaded yet; a loaded module is used as is.
        module = LoadLibraryW((std::wstring(folder, n) + L"\\" + dll).c_str());
    }
    return module ? GetProcAddress(module, name) : nullptr;
}

FARPROC RequiredSystemProc(const wchar_t* dll, const char* name) {
    // Cleared first so that a failure that sets no error, such as the system folder path not
    // fitting, is reported as ERROR_MOD_NOT_FOUND.
    SetLastError(ERROR_SUCCESS);
    if (FARPROC proc = SystemProc(dll, name)) return proc;
    const DWORD code = GetLastError() ? GetLastError() : ERROR_MOD_NOT_FOUND;
    throw EOSError(Narrow(dll) + " (" + name + ") cannot be loaded: " + SysErrorMessage(code), code);
}
