#include "Application.h"

#include <QCoreApplication>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QString>

namespace {

TApplication* Current = nullptr;

char FallbackProgramName[] = "dbbackup";

// The program's icon, a PNG image embedded under this name.
constexpr char MainIconResource[] = ":/MAINICON";

}  // namespace

std::string DeriveApplicationTitle(const std::string& ProgramFile) {
  const std::size_t Slash = ProgramFile.find_last_of('/');
  std::string Name = Slash == std::string::npos ? ProgramFile : ProgramFile.substr(Slash + 1);
  Name = Name.substr(0, Name.find('.'));
  const QString Text = QString::fromStdString(Name);
  if (Text.isEmpty())
    return {};
  // The first character may be two UTF-16 units; it stays as it is.
  const qsizetype FirstLength = Text.front().isHighSurrogate() && Text.size() > 1 ? 2 : 1;
  return (Text.left(FirstLength) + Text.mid(FirstLength).toLower()).toStdString();
}

TApplication::TApplication(int ArgCount, char* Args[])
    : QtArgs{ArgCount > 0 && Args[0] ? Args[0] : FallbackProgramName, nullptr},
      QtApplication(QtArgCount, QtArgs),
      ApplicationTitle(
          DeriveApplicationTitle(QCoreApplication::applicationFilePath().toStdString())) {
  Current = this;
}

TApplication::~TApplication() {
  Forms.clear();
  Current = nullptr;
}

void TApplication::Initialize() {
  // Naming the format spares Qt a look into the MIME database, and with
  // format detection off Qt goes straight to its built-in PNG reader: left
  // on, it loads every image format plugin (and libjpeg) to ask each one
  // whether it reads PNG.
  QImageReader Reader(MainIconResource, "png");
  Reader.setAutoDetectImageFormat(false);
  const QImage Icon = Reader.read();
  if (!Icon.isNull())
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(Icon)));
}

int TApplication::Run() {
  TForm* Main = MainForm();
  if (!Main)
    return 0;
  Main->show();
  return QApplication::exec();
}

TApplication* CurrentApplication() { return Current; }

std::string ApplicationTitle() {
  if (Current)
    return Current->Title();
  return DeriveApplicationTitle(QCoreApplication::applicationFilePath().toStdString());
}
