#include "forms/qt/DisplayOpening.h"

#include <QByteArray>
#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct THeldMessage {
  QtMsgType Type;
  QByteArray Category;
  QString Text;
};

struct THolding {
  QtMessageHandler Previous = nullptr;
  std::string ProgramName;
  std::vector<THeldMessage> Held;
};

THolding& Holding() {
  static THolding State;
  return State;
}

void PassOn(QtMessageHandler Handler, const THeldMessage& Message) {
  const QMessageLogContext Context(nullptr, 0, nullptr, Message.Category.constData());
  Handler(Message.Type, Context, Message.Text);
}

// What the program prints when display Display ("" when none is set)
// cannot be opened: the sentence in the window's language, then in English.
std::string NoDisplaySentence(const std::string& ProgramName, const std::string& Display) {
  if (Display.empty())
    return ProgramName +
           "：沒有設定顯示器（DISPLAY 是空的），本程式需要在圖形桌面工作階段中執行。\n" +
           ProgramName +
           ": no display is set (DISPLAY is empty); this program needs a graphical session.\n";
  return ProgramName + "：無法連上顯示器 \"" + Display +
         "\"，本程式需要在圖形桌面工作階段中執行。\n" + ProgramName + ": cannot open display \"" +
         Display + "\"; this program needs a graphical session.\n";
}

// Qt's xcb platform says this, as a warning, just before its fatal message.
bool SaysNoDisplay(const THeldMessage& Message) {
  return Message.Category == "qt.qpa.xcb" &&
         Message.Text.startsWith(QLatin1String("could not connect to display"));
}

void Hold(QtMsgType Type, const QMessageLogContext& Context, const QString& Text) {
  THolding& State = Holding();
  if (Type != QtFatalMsg) {
    State.Held.push_back({Type, QByteArray(Context.category), Text});
    return;
  }
  for (const THeldMessage& Message : State.Held) {
    if (SaysNoDisplay(Message)) {
      const std::string Sentence =
          NoDisplaySentence(State.ProgramName, qgetenv("DISPLAY").toStdString());
      std::fputs(Sentence.c_str(), stderr);
      std::fflush(stderr);
      // Halfway through making the application object nothing is worth
      // tearing down: no destructor or exit handler runs.
      std::_Exit(1);
    }
  }
  for (const THeldMessage& Message : State.Held)
    PassOn(State.Previous, Message);
  State.Held.clear();
  State.Previous(Type, Context, Text);  // Qt aborts once it returns
}

}  // namespace

TDisplayOpening::TDisplayOpening(const char* ProgramFile) {
  THolding& State = Holding();
  const std::string_view File(ProgramFile);
  const std::size_t Slash = File.find_last_of('/');
  State.ProgramName = Slash == std::string_view::npos ? File : File.substr(Slash + 1);
  State.Previous = qInstallMessageHandler(&Hold);
}

void TDisplayOpening::End() {
  if (Ended)
    return;
  Ended = true;
  THolding& State = Holding();
  qInstallMessageHandler(State.Previous);
  for (const THeldMessage& Message : State.Held)
    PassOn(State.Previous, Message);
  State.Held.clear();
}
