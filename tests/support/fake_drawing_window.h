#pragma once
// A window that draws, for the tests of the front ends: two menus, a log of what it was asked (the
// captions of the commands it ran), and one command that closes it.

#include <string>
#include <vector>

#include "platform/drawing.h"

namespace tav::testing {

class FakeDrawingWindow : public DrawingWindow {
  public:
    std::string caption() const override { return "Dendrogramm"; }
    std::vector<Menu> menus() const override {
        return {
            {"Datei", {{1, "Speichern"}, {}, {2, "Beenden"}}},
            {"Schnitt", {{3, "Anzahl Klassen"}, {4, "Niveau    (Doppelklick)"}, {5, "Klassen einsetzen"}}}};
    }
    Drawing draw(const Canvas& canvas) override {
        log.push_back("draw " + std::to_string(canvas.width) + "x" + std::to_string(canvas.height));
        Drawing d;
        d.width = canvas.width;
        d.height = canvas.height;
        d.lines.push_back({10, 10, canvas.width - 10, 10, true});
        d.texts.push_back({10, 20, "Klassen: 2"});
        return d;
    }
    bool run(std::int64_t command) override {
        for (const Menu& menu : menus())
            for (const Command& c : menu.commands)
                if (c.id == command && !c.caption.empty()) {
                    log.push_back(c.caption);
                    return c.caption != "Beenden";
                }
        log.push_back("refused " + std::to_string(command));
        return true;
    }
    void doubleClick(int x, int y) override {
        log.push_back("click " + std::to_string(x) + "," + std::to_string(y));
    }
    void drag(int dy) override { log.push_back("drag " + std::to_string(dy)); }
    void closing() override { log.emplace_back("closing"); }

    std::vector<std::string> log;
};

}  // namespace tav::testing
