#pragma once
// The desktop's application object. A command whose memory runs out is reported by the dispatcher; an
// allocation that fails anywhere else in an event handler (drawing, a model read by a view) is caught
// here, reported, and the event dropped, so the program goes on with the user's table instead of
// ending.

#include <QApplication>
#include <functional>
#include <string>

namespace tav {

class Application : public QApplication {
  public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // How the failure is reported (a message box, unless replaced).
    std::function<void(const std::string&)> reportOutOfMemory;
};

}  // namespace tav
