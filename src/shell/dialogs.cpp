/*
 * Builds Qt's file dialogs and message boxes from the page's options and turns their results into
 * answers. Each `show_` function makes a dialog as a child of the window, hands it to `present`
 * with a handler, and returns while the dialog is still open. The handler runs when the dialog
 * finishes, reads the choice from it and calls the answer. Cancelling a file dialog is an ordinary
 * answer, null, and not an error.
 */
#include "shell/dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "json/write.h"
#include "shell/text.h"

namespace kivo::shell {
namespace {

/// Modal to the window, but without a nested event loop that would hold up commands and events.
void present(QDialog* dialog, std::function<void(int result)> on_finished) {
  // Qt defers this deletion to the event loop, so the handlers can still read the dialog when
  // `finished` is emitted.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(dialog, &QDialog::finished, dialog, std::move(on_finished));
  dialog->open();
}

QString name_filter(const FileFilter& filter) {
  QStringList patterns;
  for (const std::string& extension : filter.extensions) patterns << "*." + to_qt(extension);
  // "Video" with mp4 and mov gives `Video (*.mp4 *.mov)`, the form in which Qt reads patterns.
  // Both values go into one `arg` call, so a "%2" in the name is not replaced.
  return QString("%1 (%2)").arg(to_qt(filter.name), patterns.join(' '));
}

QFileDialog* make_file_dialog(QWidget& window, const FileDialogOptions& options,
                              QFileDialog::AcceptMode mode) {
  auto* dialog = new QFileDialog(&window, to_qt(options.title.value_or("")));
  dialog->setAcceptMode(mode);
  QStringList name_filters;
  for (const FileFilter& filter : options.filters) name_filters << name_filter(filter);
  if (!name_filters.empty()) dialog->setNameFilters(name_filters);
  if (options.default_path) {
    const QFileInfo file(to_qt(*options.default_path));
    // "/home/me/Trip.mp4" sets the folder and the name; a bare "Trip.mp4" only suggests the name
    // and leaves the folder to Qt.
    if (file.isAbsolute()) dialog->setDirectory(file.path());
    dialog->selectFile(file.fileName());
  }
  return dialog;
}

/// The extension that a saved file gets when its name has none of the filters'.
QString missing_extension(const QString& path, const std::vector<FileFilter>& filters) {
  QString first;
  for (const FileFilter& filter : filters) {
    for (const std::string& extension : filter.extensions) {
      // One match in any filter is enough: with mp4 and mov, "clip.MOV" needs nothing, while "Trip
      // v1.2" gets ".mp4", the first extension listed. Without filters the result is empty.
      if (path.endsWith("." + to_qt(extension), Qt::CaseInsensitive)) return {};
      if (first.isEmpty()) first = "." + to_qt(extension);
    }
  }
  return first;
}

QMessageBox* make_message_box(QWidget& window, QMessageBox::Icon icon, const std::string& text,
                              QMessageBox::StandardButtons buttons) {
  auto* box = new QMessageBox(icon, window.windowTitle(), to_qt(text), buttons, &window);
  // File names and tool output end up here, and must not be taken for markup.
  box->setTextFormat(Qt::PlainText);
  return box;
}

/// The label's first character is its key with Alt.
QString with_access_key(const std::string& label) {
  // A single "&" marks the access key in Qt, so those in the label are doubled first: "Save &
  // quit" becomes "&Save && quit".
  return "&" + to_qt(label).replace("&", "&&");
}

}  // namespace

void show_open_dialog(QWidget& window, const FileDialogOptions& options,
                      const DialogAnswer& answer) {
  QFileDialog* dialog = make_file_dialog(window, options, QFileDialog::AcceptOpen);
  dialog->setFileMode(options.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  // Captures a copy of `answer`, since the caller's object may be gone by the time the dialog
  // closes.
  present(dialog, [=](int result) {
    if (result != QDialog::Accepted) return answer(json::write(nullptr));
    std::vector<std::string> paths;
    for (const QString& path : dialog->selectedFiles()) paths.push_back(path.toStdString());
    // An array in both modes, even when only one file can be chosen.
    answer(json::write(paths));
  });
}

void show_save_dialog(QWidget& window, const FileDialogOptions& options,
                      const DialogAnswer& answer) {
  QFileDialog* dialog = make_file_dialog(window, options, QFileDialog::AcceptSave);
  // The empty path matches no extension, so this yields the first one in the filters.
  dialog->setDefaultSuffix(missing_extension({}, options.filters));
  present(dialog, [=, &window](int result) {
    if (result != QDialog::Accepted) return answer(json::write(nullptr));
    const QString chosen = dialog->selectedFiles().value(0);
    // Qt adds the default suffix only to names without any dot, so not to "Trip v1.2".
    const QString path = chosen + missing_extension(chosen, options.filters);
    // An unchanged path was already confirmed in the dialog. If "Trip v1.2" became "Trip v1.2.mp4"
    // and that exists, the dialog opens again with the full name, so that its own question about
    // replacing covers the right file; the second time nothing is appended.
    if (path == chosen || !QFileInfo::exists(path)) return answer(json::write(path.toStdString()));

    // The user has not yet agreed to replace that file.
    FileDialogOptions again = options;
    again.default_path = path.toStdString();
    show_save_dialog(window, again, answer);
  });
}

void show_message(QWidget& window, const std::string& text, const DialogAnswer& answer) {
  present(make_message_box(window, QMessageBox::Information, text, QMessageBox::Ok),
          [=](int) { answer(json::write(nullptr)); });
}

void show_question(QWidget& window, const std::string& text, const DialogAnswer& answer) {
  // The result of a box with standard buttons is the button itself; Escape counts as Cancel and so
  // answers false.
  present(
      make_message_box(window, QMessageBox::Question, text, QMessageBox::Ok | QMessageBox::Cancel),
      [=](int button) { answer(json::write(button == QMessageBox::Ok)); });
}

QDialog* ask_before_closing(QWidget& window, const CloseQuestion& question,
                            std::function<void(CloseAnswer)> answer) {
  QMessageBox* box =
      make_message_box(window, QMessageBox::Warning, question.text, QMessageBox::NoButton);
  box->setInformativeText(to_qt(question.detail));
  QPushButton* save = box->addButton(with_access_key(question.save), QMessageBox::AcceptRole);
  QPushButton* discard =
      box->addButton(with_access_key(question.discard), QMessageBox::DestructiveRole);
  QPushButton* cancel = box->addButton(with_access_key(question.cancel), QMessageBox::RejectRole);
  box->setDefaultButton(save);
  box->setEscapeButton(cancel);
  // Added buttons have no standard value to compare, so the clicked one is looked up. When the
  // bridge rejects the box none was clicked, which falls through to `cancel`.
  present(box, [=, answer = std::move(answer)](int) {
    const QAbstractButton* clicked = box->clickedButton();
    answer(clicked == save      ? CloseAnswer::save
           : clicked == discard ? CloseAnswer::discard
                                : CloseAnswer::cancel);
  });
  return box;
}

}  // namespace kivo::shell
