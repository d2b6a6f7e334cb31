// The entry points for messages, and the passage of messages in both directions.

#include "osif/entries/bridge.h"
#include "osif/errors.h"
#include "osif/signals.h"
#include "osif/startup.h"

namespace osif::bridge {
namespace {

// The library's groups as a program sees them: a name and a size, with the definitions kept here.
struct OwnGroup {
  // The program gets an empty row of definitions, so it cannot look up texts itself; translation
  // goes through the native group.
  explicit OwnGroup(const MessageGroup& group)
      : native(group),
        face{A_string_view(group.name.data(), static_cast<A68_INT>(group.name.size())),
             group.size,
             {nullptr, A_TYPE_WORD(face.definitions), {A_dimension(0, 1)}}} {}

  const MessageGroup& native;
  A_MESSAGEGROUP face;
};
// The address of a face is what identifies the group to a program, so the elements must stay where
// they are.
OwnGroup own_groups[] = {OwnGroup(direct_call), OwnGroup(unix_interface), OwnGroup(os_signals)};

// A program's group, as the library sees it for the length of one call.
class Borrowed {
 public:
  explicit Borrowed(const A_MESSAGEGROUP* group) : face_(group) {
    if (!face_) return;
    // The texts are only viewed and not copied, so the program's group has to stay as it is during
    // the call.
    definitions_ = vector_of(group->definitions, [](const A_MSGDEF& definition) {
      return MessageDefinition{definition.number, definition.msg_class, view_of(definition.text)};
    });
    copy_ = {view_of(group->name), group->size, definitions_};
  }
  // A message from native may point to the copy inside this object, so the object must outlive it
  // and is not to be copied.
  Borrowed(const Borrowed&) = delete;

  // One of the library's own groups is recognised by address and given back as the original, as
  // its face has no definitions to copy. No group at all counts as direct_call.
  const MessageGroup& native() const {
    for (const OwnGroup& own : own_groups)
      if (face_ == &own.face) return own.native;
    return face_ ? copy_ : direct_call;
  }

  MessageRef native(A_MSGREF message) const {
    return {message.number, &native(), message.msg_class};
  }

  A_MSGREF face(const MessageRef& message) const;

 private:
  // Kept so that face can return the very group the program passed, and not the copy.
  const A_MESSAGEGROUP* face_;
  std::vector<MessageDefinition> definitions_;
  MessageGroup copy_{};
};

// Null unless it is one of the library's.
A_MESSAGEGROUP* own_face(const MessageGroup& group) {
  for (OwnGroup& own : own_groups)
    if (&own.native == &group) return &own.face;
  return nullptr;
}

A_MSGREF Borrowed::face(const MessageRef& message) const {
  const A_MESSAGEGROUP* const own = own_face(*message.group);
  return {message.number, own ? own : face_, message.msg_class};
}

// The tests below depend on the class alone, so they need no borrowed group.
MessageRef class_only(A_MSGREF message) { return osif::direct_message(message.msg_class); }

// The second list of arguments also carries the procedure's nonlocals.
void call(A_MSGPROC procedure, A_MSGREF message, A_STRINGROW params) {
  A_CALLPROC(procedure, (message, params), (message, params, procedure.nonlocals));
}

// What `os_msgproc` forwards to, in sight of the collector.
A_MSGPROC current_procedure{{.fn_global = A_default_msgproc}, nullptr};

}  // namespace

A68_VC to_a68(std::string_view text) {
  // One more than the length leaves room for the NUL, which the bound does not count: "abc" takes
  // 4 characters and has upper bound 3.
  char* const characters = static_cast<char*>(Agc_nalloc(1, std::ssize(text) + 1));
  text.copy(characters, text.size());
  return A_string_view(characters, static_cast<A68_INT>(text.size()));
}

A_STRINGROW to_a68(const std::vector<std::string>& texts) {
  const A68_INT count = static_cast<A68_INT>(texts.size());
  A68_VC* const strings = static_cast<A68_VC*>(Agc_nalloc(sizeof(A68_VC), count));
  for (A68_INT i = 0; i < count; ++i) strings[i] = to_a68(texts[i]);
  return {strings, A_TYPE_WORD(A_STRINGROW), {A_dimension(count, 1)}};
}

Report* make_report(const MessageRef& message, const MsgParams& params) {
  // Message and texts go to the collected heap, so the report outlives the library's own objects.
  // The link is left null, which makes it the end of a list until another is hung on. A group that
  // is not among the library's three becomes NIL.
  return on_heap(
      Report{{message.number, own_face(*message.group), message.msg_class}, to_a68(params)});
}

void pass_on(const Report* reports, A_MSGPROC procedure) {
  // The reports are passed on in the order of the list, and if the procedure jumps away the rest
  // are not delivered.
  for (; reports; reports = reports->next) call(procedure, reports->message, reports->params);
}

void Forward::operator()(const MessageRef& message, const MsgParams& params) const {
  pass_on(make_report(message, params), procedure);
}

}  // namespace osif::bridge

using namespace osif::bridge;

const A68_BITS class_unset = osif::class_unset;
const A68_BITS class_fatal = osif::class_fatal;
const A68_BITS class_error = osif::class_error;
const A68_BITS class_warning = osif::class_warning;
const A68_BITS class_info = osif::class_info;
const A68_BITS class_out_warning = osif::class_out_warning;
const A68_BITS class_out_info = osif::class_out_info;
const A68_BITS class_out_warning_nonl = osif::class_out_warning_nonl;
const A68_BITS class_out_info_nonl = osif::class_out_info_nonl;
const A68_BITS class_verbose_error = osif::class_verbose_error;
const A68_BITS class_verbose_warning = osif::class_verbose_warning;
const A68_BITS class_verbose_info = osif::class_verbose_info;
const A68_BITS class_debug_warning = osif::class_debug_warning;
const A68_BITS class_debug_info = osif::class_debug_info;

void init_osif() { osif::init_osif(); }

void set_os_msgproc(A_MSGPROC procedure) {
  osif::init_osif();
  if (procedure.fn.fn_global == A_os_msgproc) return;  // It would forward to itself for ever.
  // Stored as well as forwarded, because the collector might not see the copy inside os_msgproc,
  // and the procedure's nonlocals could then be reclaimed.
  current_procedure = procedure;
  osif::os_msgproc = Forward{procedure};
}

void current_msgproc(void* result) { deliver(current_procedure, result); }

void A_default_msgproc(A_MSGREF message, A_STRINGROW params) {
  // The borrowed group is a temporary that lasts to the end of this statement, and so for the
  // whole call that uses it.
  osif::default_msgproc(Borrowed(message.group).native(message), vector_of(params, string_of));
}

// Given as an error procedure, it drops what it gets.
void A_ignore_msg(A_MSGREF, A_STRINGROW) {}

void A_os_msgproc(A_MSGREF message, A_STRINGROW params) {
  // The procedure is looked up at each call, so a program that holds on to this one follows later
  // changes by set_os_msgproc.
  call(current_procedure, message, params);
}

void* unix_interface() { return own_face(osif::unix_interface); }

void* os_signals() { return own_face(osif::os_signals); }

void direct_message(A68_BITS msg_class, void* result) {
  deliver(A_MSGREF{0, own_face(osif::direct_call), msg_class}, result);
}

void make_message(A68_INT number, const void* group, void* result) {
  const Borrowed borrowed(static_cast<const A_MESSAGEGROUP*>(group));
  // The message made by the library may point into the borrowed copy, which ends with this
  // function, so the group is turned back into the program's own first.
  deliver(borrowed.face(osif::make_message(number, borrowed.native())), result);
}

void translate_msg(A_MSGREF message, A_STRINGROW params, void* result) {
  const Borrowed borrowed(message.group);
  const osif::MessageEntry entry =
      osif::translate_msg(borrowed.native(message), vector_of(params, string_of));
  // The group may be a borrowed copy and the text a C++ string, so both are replaced by what the
  // program can keep.
  deliver(A_MSGENTRY{borrowed.face(entry), to_a68(entry.text)}, result);
}

// Groups are compared by address, so two with the same name and definitions are still different.
A68_BOOL msg_in_group(A_MSGREF message, const void* group) { return message.group == group; }

A68_BOOL msg_to_stderr(A_MSGREF message) { return osif::msg_to_stderr(class_only(message)); }
A68_BOOL msg_is_unset(A_MSGREF message) { return osif::msg_is_unset(class_only(message)); }
A68_BOOL msg_is_fatal(A_MSGREF message) { return osif::msg_is_fatal(class_only(message)); }
A68_BOOL msg_is_error(A_MSGREF message) { return osif::msg_is_error(class_only(message)); }
A68_BOOL msg_is_warning(A_MSGREF message) { return osif::msg_is_warning(class_only(message)); }
A68_BOOL msg_is_info(A_MSGREF message) { return osif::msg_is_info(class_only(message)); }
A68_BOOL msg_is_verbose(A_MSGREF message) { return osif::msg_is_verbose(class_only(message)); }
A68_BOOL msg_wants_newline(A_MSGREF message) {
  return osif::msg_wants_newline(class_only(message));
}

void errno_text(A68_VC* result) { *result = to_a68(osif::errno_text()); }

void raise_os_error(A68_INT number, A_STRINGROW params, A_MSGPROC error) {
  A_MSGREF message;
  // The C++ objects used to make the message are gone when this returns, so the error procedure
  // can then leave by a jump.
  make_message(number, unix_interface(), &message);
  call(error, message, params);
}
