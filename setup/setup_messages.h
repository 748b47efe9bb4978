// The setup library's texts. They are fixed English: the library reads no language file.
#pragma once

// Holds the texts that the dialog and the hooks pass to FailSetup or to a message box. The shared
// endings are macros because only adjacent literals are joined at compile time. They differ in one
// word, and the tests compare some texts whole, so it matters which ending a constant uses.
#define SETUP_REINSTALL_OUT L"\nPlease, reinstall the application or contact out technical support!"
#define SETUP_REINSTALL_OUR L"\nPlease, reinstall the application or contact our technical support!"

// Serves both a folder without a program and a search that could not start.
inline constexpr const wchar_t* kNoApplicationName =
    L"Error!\nCouldn't retrieve application name!" SETUP_REINSTALL_OUT;
inline constexpr const wchar_t* kCloseApplicationSearch =
    L"Error!\nCouldn't close application name search handle!";
inline constexpr const wchar_t* kNoLanguages =
    L"Error!\nCouldn't retrieve languages!" SETUP_REINSTALL_OUT;
inline constexpr const wchar_t* kNextLanguage =
    L"Error!\nCouldn't get next language!" SETUP_REINSTALL_OUT;
inline constexpr const wchar_t* kCloseLanguageSearch =
    L"Error!\nCouldn't close languages search handle!";

// Shown only when the delete search cannot start; finding no file is passed over with a null
// message.
inline constexpr const wchar_t* kNoLanguagesToDelete =
    L"Error!\nCouldn't retrieve languages to delete!" SETUP_REINSTALL_OUT;
inline constexpr const wchar_t* kNextLanguageToDelete =
    L"Error!\nCouldn't get next language to delete!" SETUP_REINSTALL_OUR;
inline constexpr const wchar_t* kCloseLanguageDeleteSearch =
    L"Error!\nCouldn't close languages delete search handle!";
// A missing "\Windows" counts as no match, so it does not lead here.
inline constexpr const wchar_t* kNoHelpFilesToDelete =
    L"Error!\nCouldn't retrieve help files to delete!" SETUP_REINSTALL_OUR;
inline constexpr const wchar_t* kNextHelpFileToDelete =
    L"Error!\nCouldn't get next help file to delete!" SETUP_REINSTALL_OUT;
inline constexpr const wchar_t* kCloseHelpDeleteSearch =
    L"Error!\nCouldn't close help delete search handle!";

// Failures the library itself guards against.
inline constexpr const wchar_t* kUnusableFolder =
    L"Error!\nCouldn't use the installation folder!" SETUP_REINSTALL_OUR;
// Appears before any offered file is deleted, so the choices are still there.
inline constexpr const wchar_t* kLanguageNotInstalled =
    L"Error!\nCouldn't install the chosen language!" SETUP_REINSTALL_OUR;
inline constexpr const wchar_t* kHelpNotInstalled =
    L"Error!\nCouldn't install the chosen help file!" SETUP_REINSTALL_OUR;

// Shown after the offered files are deleted, and the only text here that does not end the process.
inline constexpr const wchar_t* kChangeLanguageNote =
    L"Note!\nTo change language settings, reinstall the program.";
