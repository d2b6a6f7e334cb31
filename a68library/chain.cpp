/*
 * Keeps a heading line and one line of text for each module or component that registers, in a
 * linked list shared by the whole program. A line is put together from a stamp and the module's
 * configuration, joined into new heap memory, appended at the tail and shown to the current hook.
 * Each way into the list starts it first, so no separate call is needed before registering,
 * hooking or walking. A later walk gives the lines in the order of their arrival, heading first.
 */
#include "a68library/Asupport/chain.h"

#include <cstring>
#include <initializer_list>

#include "a68library/Asupport/generators.h"
#include "a68library/Asupport/text.h"

namespace {

constexpr char heading[] =
    "Start of the ALGOL68 Brix Module chain - where a Module has been compiled using \"Vantel\" "
    "the final three fields are the Vantel version number, the seed for the unique name prefix for "
    "ALGOL68 identifiers and the translation date.\n";
constexpr char maker_tag[] = "QUOR";
constexpr A68_INT seed_length = 7;

struct ModuleChain {
  A68_VC line;
  ModuleChain* next;
};

// The chain belongs to the whole program. Being static data, it keeps its nodes alive.
constinit struct {
  ModuleChain head{};
  ModuleChain* last = nullptr;
  A_LINEPROC hook{};
} chain;

// A null pointer counts as an empty string, so a configuration record may leave its fields unset.
A68_VC text(const char* c_text) { return A_c_string_view(c_text ? c_text : ""); }

// Positions count from 0, and `end` is not included.
A68_VC part(A68_VC string, A68_INT first, A68_INT end) {
  return A_string_view(string.data + first, end - first);
}

// Whether there is the prefix and then something more.
bool continues(A68_VC string, A68_VC prefix) {
  return string.upb > prefix.upb && A_string_eq(part(string, 0, prefix.upb), prefix);
}

// The length of the string if there is none.
A68_INT find(A68_VC string, char wanted, A68_INT from) {
  while (from < string.upb && string.data[from] != wanted) ++from;
  return from < string.upb ? from : string.upb;
}

A68_VC join(std::initializer_list<A68_VC> parts) {
  // join_row only reads the strings and copies their characters, so the result does not depend on
  // the temporary list.
  return join_row({const_cast<A68_VC*>(parts.begin()),
                   A_TYPE_WORD(A_STRINGROW),
                   {A_dimension(static_cast<A68_INT>(parts.size()), 1)}});
}

// "$Id: name.ext,v revision date hh:mm:ss author state $" gives "QUOR name revision date hh:mm".
A68_VC shorten_stamp(A68_VC stamp) {
  const A68_VC keyword = text("$Id:");
  if (!continues(stamp, keyword)) return stamp;
  // With "$Id: prog.a68,v 1.2 date 10:20:30" the parts are " prog" and " 1.2 date 10:20", which
  // bring their own spaces. If a search fails, it answers `upb` and the later ones do too, so the
  // stamp comes back whole.
  const A68_INT extension = find(stamp, '.', keyword.upb);
  const A68_INT revision = find(stamp, ' ', extension);
  const A68_INT minutes = find(stamp, ':', revision);
  if (minutes == stamp.upb) return stamp;
  const A68_INT seconds = find(stamp, ':', minutes + 1);
  return join(
      {text(maker_tag), part(stamp, keyword.upb, extension), part(stamp, revision, seconds)});
}

A68_VC describe_translation(const A_CONFIG_INFO& info) {
  const A68_VC prefix = text("Vantel_");
  A68_VC version = text(info.vantel_version);
  // "Vantel_2.1" becomes "2.1", but a bare "Vantel_" stays, because `continues` wants something
  // after the prefix.
  if (continues(version, prefix)) version = part(version, prefix.upb, version.upb);
  A68_VC seed = text(info.name_seed);
  // This shortens the view only, and the record's text stays whole.
  if (seed.upb > seed_length) seed.upb = seed_length;
  return join({version, text(" "), seed, text(" "), format_date(text(info.translation_time))});
}

void show(const A_LINEPROC& procedure, A68_VC line) {
  A_CALLPROC(procedure, (line), (line, procedure.nonlocals));
}

}  // namespace

void init_a68config() {
  if (chain.last) return;
  chain.head.line = text(heading);
  // A set `last` marks the chain as started. It must be set before register_component, which calls
  // this function again and would otherwise recurse without end.
  chain.last = &chain.head;
  chain.hook.fn.fn_global = [](A68_VC) {};
  register_component("a68config");
}

void register_module(MODULECONFIG config, A68_VC stamp) {
  init_a68config();
  const A68_VC line = config_line(config, shorten_stamp(stamp));
  auto* node = static_cast<ModuleChain*>(Agc_1alloc(sizeof(ModuleChain)));
  // Agc_1alloc clears the cell, so `next` is already null and a walk ends at the new node.
  node->line = line;
  chain.last = chain.last->next = node;
  show(chain.hook, line);
}

void register_component(const char* name) {
  const A68_VC line = join({text(maker_tag), text(" "), text(name), text(" " KIT_VERSION)});
  init_a68config();
  // A component that registers twice gets one line. Comparing works because the line has no "$Id:"
  // and no configuration text, so register_module stores it unchanged.
  for (const ModuleChain* node = &chain.head; node; node = node->next) {
    if (A_string_eq(node->line, line)) return;
  }
  register_module({A_config_text}, line);
}

void A_register_config(const A_CONFIG_INFO* config) {
  register_module({.form = A_config_record, .info = config}, text(config->source_file));
}

void set_chain_hook(A_LINEPROC hook) {
  // The first start installs a hook that does nothing, so it has to come before the new hook is
  // stored. Lines already in the chain are not shown to the new hook; walk_module_chain gives
  // those.
  init_a68config();
  chain.hook = hook;
  show(hook, text("Initialisation sequence - configuration information:"));
}

void walk_module_chain(A_LINEPROC visit) {
  init_a68config();
  for (const ModuleChain* node = &chain.head; node; node = node->next) show(visit, node->line);
}

A68_VC config_line(MODULECONFIG config, A68_VC stamp) {
  const A68_VC own =
      config.form == A_config_record ? describe_translation(*config.info) : config.text;
  return own.upb > 0 ? join({stamp, text("  "), own}) : join({stamp});
}

A68_VC format_date(A68_VC date) {
  // Only the length, 24, is checked. The pieces then give "dd-Mmm-yyyy hh:mm", and text of another
  // length is returned as it is.
  if (date.upb != text("Www Mmm dd hh:mm:ss yyyy").upb) return date;
  const A68_VC month = part(date, 4, 7);
  const A68_VC day = part(date, 8, 10);
  const A68_VC time = part(date, 11, 16);
  const A68_VC year = part(date, 20, 24);
  return join({day, text("-"), month, text("-"), year, text(" "), time});
}

A68_VC join_row(A_STRINGROW strings) {
  const long count = A_extent(strings.dim[0]);
  const long stride = strings.dim[0].stride;
  long length = 0;
  // The copying loop below must write exactly the length that is added up here.
  for (long i = 0; i < count; ++i) length += A_vector_length(strings.data[i * stride].upb);

  auto* joined = static_cast<A68_CHAR*>(Agc_nalloc(sizeof(A68_CHAR), length));
  A68_CHAR* end = joined;
  for (long i = 0; i < count; ++i) {
    const A68_VC string = strings.data[i * stride];
    if (string.upb > 0) end = static_cast<A68_CHAR*>(mempcpy(end, string.data, string.upb));
  }
  return A_string_view(joined, static_cast<A68_INT>(length));
}

void call_proc(A_VOIDPROC procedure) { A_CALLPROC(procedure, (), (procedure.nonlocals)); }
