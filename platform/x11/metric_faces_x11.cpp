/*
 * Lists the installed files of one font family with their versions. If some are at version 2 or
 * later and others are older, the older files are rejected by path through a rule added to
 * fontconfig's current configuration. When all are old, all are new or none is found, the
 * configuration stays as it was.
 */
#include "forms/metric_faces.h"

#include <fontconfig/fontconfig.h>

#include <string>
#include <string_view>
#include <vector>

namespace forms {

namespace {

constexpr char Family[] = "Liberation Serif";
// Font versions as fontconfig gives them, in 1/65536.
constexpr int Version2 = 2 * 65536;

struct Face {
    std::string file;
    int version = 0;
};

std::vector<Face> InstalledFaces() {
    std::vector<Face> faces;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(Family));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_FONTVERSION, nullptr);
    FcFontSet* found = FcFontList(nullptr, pattern, objects);
    for (int i = 0; found != nullptr && i < found->nfont; ++i) {
        FcChar8* file = nullptr;
        int version = 0;
        // The string belongs to the pattern and goes when the set is destroyed, so Face keeps a
        // copy. A font lacking a path or a version is left out, and so neither counts as new nor
        // is rejected.
        if (FcPatternGetString(found->fonts[i], FC_FILE, 0, &file) == FcResultMatch &&
            FcPatternGetInteger(found->fonts[i], FC_FONTVERSION, 0, &version) == FcResultMatch) {
            faces.push_back({reinterpret_cast<const char*>(file), version});
        }
    }
    if (found != nullptr) {
        FcFontSetDestroy(found);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return faces;
}

// One bare "&" in a path would keep the whole rule from parsing. Quotes can stay, since the text
// goes between tags and not into an attribute.
std::string XmlText(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

}  // namespace

void KeepNewestMetricFaces() {
    if (FcInit() == FcFalse) {
        return;
    }
    const std::vector<Face> faces = InstalledFaces();
    bool hasNew = false;
    std::string rejected;
    for (const Face& face : faces) {
        // Version 1.5 arrives as 98304, below 131072, and is rejected; 2.5 arrives as 163840 and
        // counts as new.
        if (face.version >= Version2) {
            hasNew = true;
        } else {
            rejected += "<pattern><patelt name=\"file\"><string>" + XmlText(face.file) +
                        "</string></patelt></pattern>";
        }
    }
    // Without a newer face, rejecting the old ones would leave the family with none of the files
    // listed here.
    if (!hasNew || rejected.empty()) {
        return;
    }
    // One rule more in the configuration in use, whose fonts are then
    // listed again from the caches, before the toolkit reads them.
    const std::string rule = "<fontconfig><selectfont><rejectfont>" + rejected +
                             "</rejectfont></selectfont></fontconfig>";
    FcConfig* config = FcConfigGetCurrent();
    if (FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(rule.c_str()),
                                       FcTrue) == FcTrue) {
        FcConfigBuildFonts(config);
    }
}

}  // namespace forms
