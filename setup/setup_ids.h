// The setup library's resources (prepko.zrc).
#pragma once

constexpr unsigned IDD_LANGUAGE_SETUP = 129;
constexpr int IDC_UI_LANGUAGE = 1000;
constexpr int IDC_HELP_LANGUAGE = 1001;
constexpr int IDC_OK = 1002;
constexpr int IDC_DEFAULTS = 1003;
