/*
 * Swaps a widget's sprite for the one in the system's language, once, on waking; a language change
 * after that is not followed.
 */
#include "menus/LanguageWord.h"

#include "framework/App.h"
#include "platform/Runtime.h"
#include "platform/render/SpriteStore.h"
#include "platform/ui/UISprite.h"

TOYCLAW_REGISTER(LanguageWord);

void LanguageWord::Describe(Description<LanguageWord>& d) { d.Field("word", &LanguageWord::word); }

const char* LanguageWord::SuffixOf(LanguageChoice language) {
    switch (language) {
        case LanguageChoice::Chinese: return "zh";
        case LanguageChoice::ChineseTraditional: return "zht";
        case LanguageChoice::Japanese: return "ja";
        case LanguageChoice::Korean: return "ko";
        case LanguageChoice::English: break;
    }
    return "en";
}

void LanguageWord::Awake() {
    auto* sprite = gameObject().GetComponent<UISprite>();
    // No sprite widget or no word leaves the object as it was, without a warning.
    if (!sprite || word.empty()) return;
    std::string name = word + "_" + SuffixOf(ChooseLanguage(runtime().system().language()));
    const Sprite* found = runtime().Module<SpriteStore>().TryFind(name);
    if (!found) {
        App::LogWarning("LanguageWord: no word sprite " + name);
        // The sprite named by the scene stays, at its own size.
        return;
    }
    sprite->SetSpriteName(name);
    // Words differ in length from one language to the next; the height is the design's.
    if (found->pixelSize.y > 0) sprite->width = sprite->height * found->pixelSize.x / found->pixelSize.y;
}
