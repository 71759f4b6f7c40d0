#pragma once
// Which of the game's own languages a system language code reads as ("zh", "zh-hant", "ja",
// ...): the title, the dialogs and the parental gate each show one root per language.
#include <string>

enum class LanguageChoice { English, Chinese, ChineseTraditional, Japanese, Korean };

inline LanguageChoice ChooseLanguage(const std::string& code) {
    if (code == "zh-hant") return LanguageChoice::ChineseTraditional;
    if (code == "zh") return LanguageChoice::Chinese;
    if (code == "ja") return LanguageChoice::Japanese;
    if (code == "ko") return LanguageChoice::Korean;
    return LanguageChoice::English;
}
