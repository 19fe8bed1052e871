#pragma once

#include <functional>

#include "json/record.h"
#include "platform/result.h"

class QDialog;
class QWidget;

// Each function returns at once and answers with JSON when its dialog closes.

namespace kivo::shell {

using DialogAnswer = std::function<void(Result<std::string>)>;

struct FileFilter {
  std::string name;
  /// Without the leading dot.
  std::vector<std::string> extensions;

  static constexpr auto json_record() {
    using R = FileFilter;
    return json::record("FileFilter", json::field("name", &R::name),
                        json::field("extensions", &R::extensions));
  }
};

struct FileDialogOptions {
  std::optional<std::string> title;
  std::vector<FileFilter> filters;
  std::optional<std::string> default_path;
  bool multiple = false;

  static constexpr auto json_record() {
    using R = FileDialogOptions;
    return json::record("FileDialogOptions", json::field("title", &R::title),
                        json::defaulted_field("filters", &R::filters),
                        json::field("defaultPath", &R::default_path),
                        json::defaulted_field("multiple", &R::multiple));
  }
};

/// The words of the question before the window closes with unsaved changes.
struct CloseQuestion {
  std::string text;
  std::string detail;
  std::string save;
  std::string discard;
  std::string cancel;

  static constexpr auto json_record() {
    using R = CloseQuestion;
    return json::record("CloseQuestion", json::field("text", &R::text),
                        json::field("detail", &R::detail), json::field("save", &R::save),
                        json::field("discard", &R::discard), json::field("cancel", &R::cancel));
  }
};

enum class CloseAnswer { save, discard, cancel };

/// Answers the chosen paths, or null.
void show_open_dialog(QWidget& window, const FileDialogOptions& options,
                      const DialogAnswer& answer);

/// Answers the chosen path, which ends in one of the filters' extensions, or null.
void show_save_dialog(QWidget& window, const FileDialogOptions& options,
                      const DialogAnswer& answer);

void show_message(QWidget& window, const std::string& text, const DialogAnswer& answer);

/// Answers whether the user agreed.
void show_question(QWidget& window, const std::string& text, const DialogAnswer& answer);

/// Returns the box, which is gone once answered. Closing it otherwise answers "cancel".
QDialog* ask_before_closing(QWidget& window, const CloseQuestion& question,
                            std::function<void(CloseAnswer)> answer);

}  // namespace kivo::shell
