// Our stand-in for the Windows CE services the game calls, over Linux.
// Only what the game uses is declared here; behaviour follows what the
// callers rely on (see the implementations in this folder).
#pragma once

#include <cstdint>
#include <cstddef>

typedef int32_t BOOL;
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint32_t UINT;
typedef char16_t WCHAR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef void* HANDLE;
typedef void* HMODULE;
typedef void* HINSTANCE;
typedef void* HKEY;
typedef struct HWND__* HWND;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

#define MAX_PATH 260
#define INVALID_HANDLE_VALUE ((HANDLE)(intptr_t)-1)
#define INVALID_FILE_SIZE ((DWORD)0xFFFFFFFF)
#define INVALID_SET_FILE_POINTER ((DWORD)0xFFFFFFFF)

// CreateFileW access, share, creation and attribute values.
#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u
#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5
#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
// With read access, lets CreateFileW open a folder (for FlushFileBuffers).
#define FILE_FLAG_BACKUP_SEMANTICS 0x02000000u
#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2
#define MOVEFILE_REPLACE_EXISTING 0x00000001u

// Error codes returned by GetLastError.
#define ERROR_SUCCESS 0
#define ERROR_FILE_NOT_FOUND 2
#define ERROR_PATH_NOT_FOUND 3
#define ERROR_ACCESS_DENIED 5
#define ERROR_INVALID_HANDLE 6
#define ERROR_NO_MORE_FILES 18
#define ERROR_WRITE_FAULT 29
#define ERROR_ALREADY_EXISTS 183

// VirtualAlloc
#define MEM_COMMIT 0x00001000u
#define MEM_RESERVE 0x00002000u
#define PAGE_READWRITE 0x04u

// Registry
#define HKEY_LOCAL_MACHINE ((HKEY)(uintptr_t)0x80000002u)
#define HKEY_CURRENT_USER ((HKEY)(uintptr_t)0x80000001u)
#define REG_SZ 1
#define REG_DWORD 4
#define REG_OPTION_NON_VOLATILE 0
#define KEY_ALL_ACCESS 0xF003Fu
#define KEY_SET_VALUE 0x0002u
#define REG_CREATED_NEW_KEY 1
#define REG_OPENED_EXISTING_KEY 2

// Messages
#define HWND_BROADCAST ((HWND)(uintptr_t)0xFFFF)
#define MB_OK 0x00000000u
#define MB_ICONERROR 0x00000010u
#define MB_SETFOREGROUND 0x00010000u
#define MB_TOPMOST 0x00040000u
#define IDOK 1

struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};

struct WIN32_FIND_DATAW {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwOID;
    WCHAR cFileName[MAX_PATH];
};

struct SYSTEM_INFO {
    DWORD dwPageSize;
    DWORD dwAllocationGranularity;
    DWORD dwNumberOfProcessors;
};

struct MEMORYSTATUS {
    DWORD dwLength;
    DWORD dwMemoryLoad;
    DWORD dwTotalPhys;
    DWORD dwAvailPhys;
    DWORD dwTotalPageFile;
    DWORD dwAvailPageFile;
    DWORD dwTotalVirtual;
    DWORD dwAvailVirtual;
};

// Files and folders. Paths are Windows CE paths ('\' separators); the
// stand-in maps them onto the Linux file system.
HANDLE CreateFileW(LPCWSTR name, DWORD access, DWORD share, void* security,
                   DWORD creation, DWORD attributes, HANDLE templ);
BOOL ReadFile(HANDLE file, void* buffer, DWORD toRead, DWORD* read, void* overlapped);
BOOL WriteFile(HANDLE file, const void* buffer, DWORD toWrite, DWORD* written, void* overlapped);
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method);
DWORD GetFileSize(HANDLE file, DWORD* sizeHigh);
BOOL CloseHandle(HANDLE handle);
// Everything written to the file (or, for a folder, the names in it) is on
// the disk when this returns TRUE.
BOOL FlushFileBuffers(HANDLE file);
BOOL DeleteFileW(LPCWSTR name);
BOOL MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags);
BOOL CreateDirectoryW(LPCWSTR name, void* security);
HANDLE FindFirstFileW(LPCWSTR pattern, WIN32_FIND_DATAW* data);
BOOL FindNextFileW(HANDLE find, WIN32_FIND_DATAW* data);
BOOL FindClose(HANDLE find);
DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);

// Time
DWORD GetTickCount();
void GetSystemTime(SYSTEMTIME* out);
void GetLocalTime(SYSTEMTIME* out);
BOOL SystemTimeToFileTime(const SYSTEMTIME* in, FILETIME* out);
void Sleep(DWORD ms);

// Memory and system
void* VirtualAlloc(void* address, size_t size, DWORD type, DWORD protect);
void GetSystemInfo(SYSTEM_INFO* out);
void GlobalMemoryStatus(MEMORYSTATUS* out);

// Registry (a small text file in the user's config folder)
LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR cls, DWORD options,
                     DWORD desired, void* security, HKEY* result, DWORD* disposition);
LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, DWORD desired, HKEY* result);
LONG RegSetValueExW(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
LONG RegQueryValueExW(HKEY key, LPCWSTR name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);
LONG RegCloseKey(HKEY key);

// Single instance and messages
HANDLE CreateMutexW(void* security, BOOL initialOwner, LPCWSTR name);
DWORD GetLastError();
void SetLastError(DWORD code);
UINT RegisterWindowMessageW(LPCWSTR name);
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

// More error codes the stand-in reports.
#define ERROR_NOT_ENOUGH_MEMORY 8
#define ERROR_FILE_EXISTS 80
#define ERROR_INVALID_PARAMETER 87
#define ERROR_INSUFFICIENT_BUFFER 122
#define ERROR_NEGATIVE_SEEK 131
#define ERROR_MORE_DATA 234

// Stand-in extras (no Windows CE counterpart).

// The Linux path that a Windows CE path names: '\' becomes '/', and the
// folder "\Program Files" becomes $XDG_DATA_HOME (else ~/.local/share).
// False when the result does not fit into `capacity` bytes.
bool PortMapPath(LPCWSTR cePath, char* out, size_t capacity);

// The next message that another process broadcast to this one
// (PostMessageW with HWND_BROADCAST) through a named mutex that this process
// holds. The message number is this process's own number for the name under
// which the sender registered it. Never blocks; false when none waits.
// The window layer polls this from its message pump.
bool PortPollBroadcast(UINT* message, WPARAM* wParam, LPARAM* lParam);

// Tests: every change the file calls make to the disk is first offered to
// the hook, which answers how much of it happens: for a write the number of
// bytes (fewer than `amount` cuts the write there and it fails), for the
// others 1 (it happens) or 0 (it fails, nothing changes). `path` is the
// Linux path (the renamed file's for a rename, `to` its new one). Null
// removes the hook.
enum PortDiskChange {
    kPortDiskCreate,  // a file created or emptied (CreateFileW)
    kPortDiskWrite,   // amount = bytes
    kPortDiskFlush,   // FlushFileBuffers, file or folder
    kPortDiskRename,  // MoveFileExW
    kPortDiskDelete,  // DeleteFileW
    kPortDiskFolder,  // CreateDirectoryW
};
typedef size_t (*PortDiskHook)(PortDiskChange change, const char* path, const char* to, size_t amount);
void PortSetDiskHook(PortDiskHook hook);

// Delivers PostMessageW for a window (not HWND_BROADCAST); set by the window
// layer. Without a hook such posts fail.
typedef BOOL (*PortPostMessageHook)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PortSetPostMessageHook(PortPostMessageHook hook);

// --- Windows, classes and the message queue --------------------------------
// One thread owns every window; messages are dispatched from PeekMessageW /
// DispatchMessageW on that thread.

typedef WORD ATOM;
typedef void* HICON;
typedef void* HCURSOR;
typedef void* HBRUSH;
typedef void* HMENU;
typedef void* HRSRC;
typedef void* HGLOBAL;
typedef LRESULT (*WNDPROC)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

struct POINT {
    LONG x;
    LONG y;
};

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

struct WNDCLASSW {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
};

#define MAKEINTRESOURCEW(i) ((LPCWSTR)(uintptr_t)(WORD)(i))
#define IDI_APPLICATION MAKEINTRESOURCEW(32512)
#define IDC_ARROW MAKEINTRESOURCEW(32512)
#define RT_RCDATA MAKEINTRESOURCEW(10)

#define CS_VREDRAW 0x0001u
#define CS_HREDRAW 0x0002u
#define WS_VISIBLE 0x10000000u

#define SW_HIDE 0
#define SW_SHOW 5

#define PM_NOREMOVE 0x0000u
#define PM_REMOVE 0x0001u

#define WM_CREATE 0x0001u
#define WM_DESTROY 0x0002u
#define WM_ACTIVATE 0x0006u
#define WM_CLOSE 0x0010u
#define WM_QUIT 0x0012u
#define WM_KEYDOWN 0x0100u
#define WM_KEYUP 0x0101u
#define WM_MOUSEMOVE 0x0200u
#define WM_LBUTTONDOWN 0x0201u
#define WM_LBUTTONUP 0x0202u
#define WM_APP 0x8000u

#define WA_INACTIVE 0
#define WA_ACTIVE 1

#define MK_LBUTTON 0x0001u

#define SPI_GETOEMINFO 258

#define LOWORD(l) ((WORD)((uintptr_t)(l) & 0xFFFF))
#define HIWORD(l) ((WORD)(((uintptr_t)(l) >> 16) & 0xFFFF))
#define MAKELPARAM(lo, hi) ((LPARAM)(DWORD)(((DWORD)(WORD)(lo)) | (((DWORD)(WORD)(hi)) << 16)))

ATOM RegisterClassW(const WNDCLASSW* windowClass);
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance);
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR title, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
BOOL ShowWindow(HWND window, int command);
BOOL UpdateWindow(HWND window);
BOOL SetForegroundWindow(HWND window);
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
void PostQuitMessage(int exitCode);
BOOL PeekMessageW(MSG* msg, HWND window, UINT first, UINT last, UINT remove);
LRESULT DispatchMessageW(const MSG* msg);
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
HICON LoadIconW(HINSTANCE instance, LPCWSTR name);
HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);
BOOL SystemParametersInfoW(UINT action, UINT param, void* data, UINT winIni);

// Program resources compiled into the executable.
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
DWORD SizeofResource(HMODULE module, HRSRC resource);
void* LockResource(HGLOBAL data);

// Stand-in extras for windows (no Windows CE counterpart).

// Posted to the main window when the desktop window's close button is
// pressed; the window procedure decides what that means.
#define WM_PORT_CLOSEBUTTON (WM_APP + 0x0100u)

// Makes `data` (which must outlive the program's use of it) the RCDATA
// resource `id`; FindResourceW finds it from then on. Null data removes it.
// False when the table is full.
bool PortRegisterResource(WORD id, const void* data, DWORD size);
