#include "ostools/io/host.h"

namespace ostools {
namespace {

using osif::class_error;

// The tens say what a message is about: opening, locking, transfers, names, processes, the host.
constexpr osif::MessageDefinition definitions[] = {
    {1, class_error, R"(File "*" cannot be opened exclusively)"},
    {2, class_error, R"(File "*" is in use by another process)"},
    {3, class_error, R"(File "*" is already open)"},
    {4, class_error, R"(File "*" cannot be shared)"},
    {5, class_error, R"(File "*" has no such version)"},
    {11, class_error, R"(File "*" cannot be locked)"},
    {12, class_error, R"(File "*" cannot be unlocked)"},
    {13, class_error, R"(File "*" is not locked)"},
    {14, class_error, R"(Gave up waiting for the lock on file "*")"},
    {21, class_error, R"(A record of file "*" is locked)"},
    {22, class_error, R"(A record of file "*" is too long)"},
    {23, class_error, R"(File "*" cannot be extended)"},
    {31, class_error, R"(File name "*" cannot be parsed)"},
    {32, class_error, R"(Illegal node in file name "*")"},
    {33, class_error, R"(Illegal device in file name "*")"},
    {34, class_error, R"(Illegal directory in file name "*")"},
    {35, class_error, R"(Illegal extension in file name "*")"},
    {36, class_error, R"(Illegal version in file name "*")"},
    {41, class_error, "A sub-process cannot be created"},
    {42, class_error, R"(Sub-process "*" does not exist)"},
    {43, class_error, R"(Sub-process "*" cannot be attached)"},
    {44, class_error, R"(Sub-process "*" cannot be stopped)"},
    {45, class_error, R"(Sub-process "*" has ended abnormally)"},
    {51, class_error, "The host's name is not available"},
    {52, class_error, "The host's memory statistics are not available"},
    {56, class_error, R"(The privilege "*" is needed)"},
    {57, class_error, R"(The quota "*" has been exceeded)"},
};

constexpr osif::MessageGroup osinterface{"osinterface", std::end(definitions)[-1].number,
                                         definitions};

}  // namespace

std::string_view host_details() { return "No host details"; }

void memory_statistics(const std::function<void(std::string_view line)>& output) {
  output("No memory statistics available");
}

osif::MessageRef osinterface_msg(int number) { return osif::make_message(number, osinterface); }

bool in_osinterface_group(const osif::MessageRef& message) {
  return osif::msg_in_group(message, osinterface);
}

}  // namespace ostools
