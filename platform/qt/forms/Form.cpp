#include "Form.h"

#include <QFile>
#include <QFileInfo>
#include <QResizeEvent>
#include <utility>

#include "LayoutBuilder.h"
#include "LayoutError.h"

TForm::TForm(std::string LayoutResource) : LayoutResource(std::move(LayoutResource)) {}

void TForm::LoadLayout() {
  const QString Path = QString::fromStdString(LayoutResource);
  const std::string SourceName = QFileInfo(Path).fileName().toStdString();
  QFile Resource(Path);
  if (!Resource.open(QIODevice::ReadOnly))
    throw ELayoutError(SourceName + ": the layout " + LayoutResource +
                       " is not among the program's resources");
  LoadLayout(Resource.readAll().toStdString(), SourceName);
}

void TForm::LoadLayout(const std::string& LayoutText, const std::string& SourceName) {
  BuildForm(*this, LayoutText, SourceName);
  Q_EMIT OnCreate(this);
}

std::string TForm::Caption() const { return windowTitle().toStdString(); }
void TForm::SetCaption(const std::string& Caption) {
  setWindowTitle(QString::fromStdString(Caption));
}

void TForm::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  AlignChildren(*this);
}
