/*
 * Turns texts and serious library messages into thrown Failure values for attempt to catch, and
 * words the texts for things not found.
 */
#include "tessary/failure.h"

namespace kv {

void fail(const std::string& text) { throw Failure{osif::direct_error, {text}}; }

void fail_fatally(const std::string& text) { throw Failure{osif::direct_fatal, {text}}; }

void fail_on_error(const osif::MessageRef& message, const osif::MsgParams& params) {
  // The throw unwinds through the library operation that reported the message, so that operation
  // does not carry on.
  if (msg_is_error(message) || msg_is_fatal(message)) throw Failure{message, params};
  osif::os_msgproc(message, params);
}

std::string report_not_found(const std::string& kind, const std::string& name) {
  return kind + " " + name + " not found.";
}

std::string module_not_found(const std::string& name) { return report_not_found("Module", name); }

std::string file_not_found(const std::string& name) { return report_not_found("File", name); }

}  // namespace kv
