/*
 * Builds the application context and hands it to the shell, or exits with the failure's message.
 */
#include "lib/startup.h"
#include "shell/application.h"

int main(int argc, char** argv) {
  const auto context =
      kivo::build_context_on_thread({kivo::embedded_page_files(), KIVO_DEV_SERVER_URL});
  if (!context) kivo::exit_with_failure(context.error());
  kivo::shell::run(*context, argc, argv);
}
