#include "env/catalogue.h"

#include <algorithm>

#include "core/file_io.h"
#include "core/numbers.h"
#include "core/text.h"

namespace tav {

namespace {

constexpr int kSlots = 35;
constexpr int kMaxRepeat = 32;

void replaceEvery(std::string& s, char marker, std::string_view by) {
    std::size_t pos = 0;
    while ((pos = s.find(marker, pos)) != std::string::npos) {
        s.replace(pos, 1, by);
        pos += by.size();
    }
}

std::size_t countOf(std::string_view s, std::string_view what) {
    std::size_t n = 0;
    for (std::size_t pos = s.find(what); pos != std::string_view::npos; pos = s.find(what, pos + what.size()))
        ++n;
    return n;
}

}  // namespace

Language languageOfSetting(std::string_view sprache) {
    switch (sprache.empty() ? 'D' : sprache.front()) {
        case 'F':
            return Language::F;
        case 'I':
            return Language::I;
        case 'L':
            return Language::L;
        case 'E':
            return Language::E;
        default:
            return Language::D;
    }
}

char languageCode(Language l) {
    return "DFILE"[static_cast<int>(l)];
}

int DlgDef::itemCount() const {
    for (int s = kSlots - 1; s >= 3; --s)
        if (!slots[s].empty()) return s - 2;
    return 0;
}

std::vector<std::string> DlgDef::items() const {
    std::vector<std::string> out;
    for (int i = 0; i < itemCount(); ++i) out.push_back(item(i));
    return out;
}

Status Catalogue::LoadTexts(const std::string& path) {
    const Result<std::string> bytes = readWholeFile(path, std::size_t{64} << 20);
    if (!bytes) return Status::failure("Kann " + path + " nicht lesen: " + bytes.status().plain());
    loadFromText(decodeFileText(bytes.value()));
    return {};
}

void Catalogue::loadFromText(std::string_view text) {
    multi_.clear();
    lang_.clear();
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(start, end - start));
        // "¦" is how a catalogue text holds a line break.
        for (std::size_t p = 0; (p = line.find("\u00a6", p)) != std::string::npos;) line.replace(p, 2, "\r");
        if (!line.empty()) lines.push_back(std::move(line));
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
        start = end + 1;
    }
    // Of several lines with the same key the one that sorts first wins, as it always has.
    std::stable_sort(lines.begin(), lines.end(), textLess);
    for (const std::string& line : lines) {
        std::vector<std::string> f = splitFields(line);
        if (f.size() < 2 || f[1].empty()) continue;
        const std::string key = f[0] + ';' + f[1];
        if (f[0] == "Msg" || f[0] == "Mnu" || f[0] == "Hint") {
            std::array<std::string, 5> texts;
            for (int k = 0; k < 5; ++k)
                if (f.size() > static_cast<std::size_t>(k + 2)) texts[k] = f[k + 2];
            multi_.emplace(key, std::move(texts));
        } else if (f[0].size() == 1) {
            lang_.emplace(key, std::vector<std::string>(f.begin() + 2, f.end()));
        }
    }
}

const std::string* Catalogue::multiText(std::string_view kind, std::string_view key) const {
    auto it = multi_.find(std::string(kind) + ';' + std::string(key));
    if (it == multi_.end()) return nullptr;
    const std::string& text = it->second[static_cast<int>(language_)];
    return text.empty() ? nullptr : &text;
}

const std::vector<std::string>* Catalogue::langFields(char code, std::string_view key) const {
    auto it = lang_.find(std::string(1, code) + ';' + std::string(key));
    return it == lang_.end() ? nullptr : &it->second;
}

std::string Catalogue::GetMsg(std::string_view key) const {
    if (const std::string* t = multiText("Msg", key)) return *t;
    const std::string* missing = multiText("Msg", "TextMissing");
    return std::string(key) + " - " + (missing ? *missing : std::string());
}

std::string Catalogue::GetLangMsg(std::string_view key) const {
    const std::vector<std::string>* f = langFields(languageCode(language_), key);
    if (!f) f = langFields('D', key);
    if (!f) return "Internal error: message text missing.";
    return f->empty() ? std::string() : f->front();
}

std::string Catalogue::messageText(std::string_view key) const {
    if (const std::string* t = multiText("Msg", key)) return *t;
    if (langFields(languageCode(language_), key) || langFields('D', key)) return GetLangMsg(key);
    return GetMsg(key);
}

std::string Catalogue::GetMnuText(std::int64_t n) const {
    const std::string* t = multiText("Mnu", std::to_string(n));
    return t ? *t : std::string();
}

std::string Catalogue::GetMnuText(std::string_view germanCaption) const {
    const std::string* t = germanCaption.empty() ? nullptr : multiText("Mnu", germanCaption);
    return t ? *t : std::string();
}

std::string Catalogue::GetHintText(std::int64_t n) const {
    const std::string* t = multiText("Hint", std::to_string(n));
    return t ? *t : std::string();
}

bool Catalogue::hasDlgDef(std::string_view name) const {
    return langFields(languageCode(language_), name) || langFields('D', name);
}

DlgDef Catalogue::GetDlgDef(std::string_view name, std::string_view text1, std::string_view text2) const {
    const std::vector<std::string>* f = langFields(languageCode(language_), name);
    if (!f) f = langFields('D', name);
    if (!f) f = langFields(languageCode(language_), "DlgDummy");
    if (!f) f = langFields('D', "DlgDummy");
    DlgDef def;
    if (!f) return def;
    std::vector<std::string> fields = *f;

    // "$R<n> <text>" stands for n numbered items; it ends the definition.
    for (std::size_t k = 0; k < fields.size(); ++k) {
        const std::size_t r = fields[k].find("$R");
        if (r == std::string::npos) continue;
        const std::string tail = fields[k].substr(r + 2);
        const std::size_t blank = tail.find(' ');
        const auto n = parseInteger(tail.substr(0, blank));
        const std::string text = blank == std::string::npos ? std::string() : tail.substr(blank + 1);
        const std::string head(trimBlanks(fields[k].substr(0, r)));
        fields.resize(head.empty() ? k : k + 1);
        if (!head.empty()) fields.back() = head;
        const std::int64_t count = std::clamp<std::int64_t>(n.value_or(0), 0, kMaxRepeat);
        for (std::int64_t i = 1; i <= count; ++i) fields.push_back(std::to_string(i) + ". " + text);
        break;
    }
    for (const std::string& field : fields) def.sCount += static_cast<int>(countOf(field, "$S"));
    for (std::size_t k = 0; k < fields.size() && k < kSlots; ++k) {
        std::string field = fields[k];
        if (!text1.empty()) replaceEvery(field, '%', text1);
        if (!text2.empty()) replaceEvery(field, '&', text2);
        def.slots[k] = std::move(field);
    }
    return def;
}

std::vector<std::string> Catalogue::keys(std::string_view kindOrCode) const {
    std::vector<std::string> out;
    const std::string prefix = std::string(kindOrCode) + ';';
    auto collect = [&](const auto& map) {
        for (const auto& [key, value] : map)
            if (key.compare(0, prefix.size(), prefix) == 0) out.push_back(key.substr(prefix.size()));
    };
    collect(multi_);
    collect(lang_);
    std::sort(out.begin(), out.end());
    return out;
}

std::string menuCaption(const Catalogue& cat, std::int64_t number, std::string_view designCaption,
                        bool showNumbers) {
    std::string text = number > 0 ? cat.GetMnuText(number) : cat.GetMnuText(designCaption);
    if (text.empty()) text = designCaption;
    // A number shown before a missing caption keeps the design caption beside it.
    return showNumbers && number > 0 ? std::to_string(number) + " " + text : text;
}

std::string normalisedLanguageSetting(std::string_view sprache) {
    if (sprache.empty()) return "D";
    if (std::string_view("EFIL").find(sprache.front()) == std::string_view::npos)
        return "D" + std::string(sprache.substr(1));
    return std::string(sprache);
}

std::string missingCatalogueMessage(const std::string& path) {
    const std::string p = upperFold(path);
    return "Es fehlt die Datei " + p + ".\rBitte das Programm vollständig installieren.\r\r(File " + p +
           " is missing.\rPlease reinstall the program.)";
}

}  // namespace tav
