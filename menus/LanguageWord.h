#pragma once
// A word of the game's texts drawn as a sprite, in the player's language: the sprite named
// `word` + "_" + the language's suffix ("gu_music_ja"), at the widget's height and in the
// word's own proportions. The scene names the English sprite; the others follow it.
#include <string>

#include "menus/LanguageChoice.h"
#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class LanguageWord : public Behaviour {
public:
    std::string word;  // "gu_music"

    static void Describe(Description<LanguageWord>& d);
    void Awake() override;

    // "en", "zh", "zht", "ja", "ko": how the word sprites of each language end.
    static const char* SuffixOf(LanguageChoice language);
    static constexpr LanguageChoice kLanguages[] = {LanguageChoice::English, LanguageChoice::Chinese,
                                                    LanguageChoice::ChineseTraditional, LanguageChoice::Japanese,
                                                    LanguageChoice::Korean};
};
