// The operating-system services, for translated programs. Link with libosif.a and -lstdc++.
//
//     MODE STR          = FLEX VECTOR [0] CHAR,
//          MSGDEF       = STRUCT (INT number, BITS class, STR text),
//          MESSAGEGROUP = STRUCT (STR name, INT size, FLEX [0] MSGDEF definitions),
//          MSGREF       = STRUCT (INT number, REF MESSAGEGROUP group, BITS class),
//          MSGPROC      = PROC (MSGREF, [] STR) VOID,
//          OSFILE       = REF STRUCT (STR name);
//
//     INT read access = ALIEN "read_access" "#include <osif.h>";
//     MSGPROC ignore msg = ALIEN "ignore_msg" "#include <osif.h>";
//     PROC (STR, INT, MSGPROC) OSFILE open file = ALIEN "open_file" "#include <osif.h>";
//
// A program gives its modes C names of its own, so the macros at the end accept any type of the
// right layout. A parameter called `result` is how a row or structure is delivered: leave it out of
// the ALIEN's mode, and do not translate the calling module with -r. A REF is delivered untyped, so
// give it an identifier before selecting from it. Everything that is handed out lies in the
// collected heap. An error procedure is called once its operation is over, so it may leave by a
// jump.
#pragma once

#include "Asupport/chain.h"

A_BEGIN_C

// Messages. A group is known by its address.
typedef struct A_MSGDEF {
  A68_INT number;
  A68_BITS msg_class;
  A68_VC text;
} A_MSGDEF;

typedef struct A_MESSAGEGROUP {
  A68_VC name;
  A68_INT size;
  A_ROW(A_MSGDEF, A_MSGDEFROW, 1) definitions;
} A_MESSAGEGROUP;

typedef struct A_MSGREF {
  A68_INT number;
  const A_MESSAGEGROUP* group;
  A68_BITS msg_class;
} A_MSGREF;

// STRUCT (INT number, REF MESSAGEGROUP group, BITS class, STR text)
typedef struct A_MSGENTRY {
  A_MSGREF message;
  A68_VC text;
} A_MSGENTRY;

typedef A_PROCEDURE(void, A_MSGPROC, (A_MSGREF, A_STRINGROW),
                    (A_MSGREF, A_STRINGROW, void*)) A_MSGPROC;

extern const A68_BITS class_unset, class_fatal, class_error, class_warning, class_info,
    class_out_warning, class_out_info, class_out_warning_nonl, class_out_info_nonl,
    class_verbose_error, class_verbose_warning, class_verbose_info, class_debug_warning,
    class_debug_info;
extern A68_INT message_level;

// Makes `default_msgproc` the current message procedure. Whatever needs that sees to it.
void init_osif(void);

// `os_msgproc` always stands for the procedure that is current when it is called. To put that one
// aside and back, take it from `current_msgproc`, a PROC MSGPROC.
void set_os_msgproc(A_MSGPROC procedure);
void current_msgproc(void* result);

void A_default_msgproc(A_MSGREF message, A_STRINGROW params);
void A_ignore_msg(A_MSGREF message, A_STRINGROW params);
void A_os_msgproc(A_MSGREF message, A_STRINGROW params);

// The library's own groups, each a PROC REF MESSAGEGROUP.
void* unix_interface(void);
void* os_signals(void);

void direct_message(A68_BITS msg_class, void* result);
void make_message(A68_INT number, const void* group, void* result);
void translate_msg(A_MSGREF message, A_STRINGROW params, void* result);
A68_BOOL msg_in_group(A_MSGREF message, const void* group);

// These take a MSGREF or a MSGENTRY.
A68_BOOL msg_to_stderr(A_MSGREF message);
A68_BOOL msg_is_unset(A_MSGREF message);
A68_BOOL msg_is_fatal(A_MSGREF message);
A68_BOOL msg_is_error(A_MSGREF message);
A68_BOOL msg_is_warning(A_MSGREF message);
A68_BOOL msg_is_info(A_MSGREF message);
A68_BOOL msg_wants_newline(A_MSGREF message);
A68_BOOL msg_is_verbose(A_MSGREF message);

void errno_text(A68_VC* result);
void raise_os_error(A68_INT number, A_STRINGROW params, A_MSGPROC error);

// Files. `file` is an OSFILE, `buffer` a REF VECTOR [] CHAR and `directory` any REF. NIL is what a
// failed open gives, and a closed one acts as NIL does. Transfers answer with one of the four
// statuses.
extern const A68_INT io_done, io_end_of_file, io_error, io_truncated;
extern const A68_INT read_access, write_access, append_access, read_update_access,
    write_update_access, append_update_access;

// Each a PROC OSFILE.
void* stdin_file(void);
void* stdout_file(void);
void* stderr_file(void);

void* open_file(A68_VC name, A68_INT access, A_MSGPROC error);
A68_INT close_file(void* file, A_MSGPROC error);
A68_INT read_line(void* file, A68_VC buffer, A68_INT* count, A_MSGPROC error);
A68_INT read_buf(void* file, A68_VC buffer, A68_INT* count, A_MSGPROC error);
A68_INT write_buf(void* file, A68_VC text, A_MSGPROC error);
A68_INT set_pos(void* file, A68_LINT position, A_MSGPROC error);
A68_INT get_file_position(void* file, A68_INT* position, A_MSGPROC error);
A68_INT update_disk(void* file, A_MSGPROC error);
A68_INT delete_file(A68_VC name, A_MSGPROC error);
A68_INT rename_file(A68_VC from, A68_VC to, A_MSGPROC error);
void make_temp_filename(A68_VC directory, A68_VC prefix, A_MSGPROC error, A68_VC* result);
void file_name(void* file, A68_VC* result);
A68_BOOL is_terminal(void* file);
const char* terminal_name(int handle);

typedef struct A_FILEDETAILS {
  A68_BITS mode;
  A68_LINT inode, device, links, user, group, size, accessed, modified, changed;
} A_FILEDETAILS;

// Called as `get_file_details`, with a name or a file. Gives a REF FILEDETAILS, or NIL.
void* A_details_of_name(A68_VC name, A_MSGPROC error);
void* A_details_of_file(void* file, A_MSGPROC error);

void* open_dir(A68_VC name, A_MSGPROC error);
void read_dir(void* directory, A_MSGPROC error, A68_VC* result);
void close_dir(void* directory, A_MSGPROC error);

// File names and words.
typedef struct A_FILENAMEPARTS {
  A68_VC whole, directory, name, extension;
} A_FILENAMEPARTS;

void split_file_name(A68_VC name, void* result);
void merge_file_names(A68_VC name, A68_VC default_name, void* result);
void expand_file_name(A68_VC name, A68_VC default_name, A_MSGPROC error, void* result);
void split_words(A68_VC first, A68_VC line, void* result);
A68_INT shell_expand(A68_VC text, A68_VC* expanded, A_MSGPROC error);
A68_INT expand_env_vars(const char* text, char** expanded, A68_BOOL undefined_allowed);
A68_INT shell_expand_c(const char* text, char** expanded);

// Programs, arguments and the environment.
A68_INT execute_command(A68_VC command, A_MSGPROC error);
A68_INT run_command_line(const char* line);
void get_args(void* result);
void prompt_args(A68_VC prompt, A_MSGPROC error, void* result);
void get_env(A68_VC name, A68_VC* result);
A68_LINT time_now(void);
void date_text(A68_LINT seconds, A68_VC* result);
A68_LINT cpu_time(void);
A68_LINT cpu_ticks(void);
void user_name(A68_VC* result);
void current_directory(A68_VC* result);

// Signals, by the library's own numbers: 2 is the interrupt, 10 the bus error, 16 the first user
// signal. A procedure runs as soon as the heap is idle, and may leave by a jump.
typedef A_ROW(A68_INT, A_INTROW, 1) A_INTROW;

void set_sigmsgproc(A_INTROW signals, A_MSGPROC procedure, A_MSGPROC error);
void set_sigignore(A_INTROW signals, A_MSGPROC error);
void set_sigdefault(A_INTROW signals, A_MSGPROC error);
void get_sigmsgproc(A68_INT signal, A_MSGPROC error, void* result);
void signal_defaults(void);

// The heap's parameters.
typedef struct A_GCPARAM {
  A68_VC keyword;
  A68_INT value;
} A_GCPARAM;
typedef A_ROW(A_GCPARAM, A_GCPARAMROW, 1) A_GCPARAMROW;

void set_gc_params(A_GCPARAMROW settings, A_MSGPROC error);
A68_INT get_gc_param(A68_VC keyword, A_MSGPROC error);
void gc_statistics(void);
void set_gc_diagnostics(A68_INT level);
void gc_diagnostic_names(void* result);
void save_gc_threshold(void);
void restore_gc_threshold(void);

// Strings and numbers. `from_c_string`, `strip_trailing`, `trim_trailing` and `unpack_chars` share
// the characters of their argument.
void join_strings(A_STRINGROW strings, A68_VC* result);
void copy_string(A68_VC text, A68_VC* result);
void char_to_string(A68_CHAR c, A68_VC* result);
void to_c_string(A68_VC text, A68_VC* result);
void from_c_string(const char* text, A68_VC* result);
void upper_case(A68_VC text, A68_VC* result);
void capitalise(A68_VC text, A68_VC* result);
void strip_trailing(A68_CHAR c, A68_VC text, A68_VC* result);
void trim_trailing(A68_VC text, A68_CHAR c, A68_VC* result);
void fill_chars(A68_VC text, A68_CHAR c);
A68_CHAR* string_to_char(A68_CHAR* variable, A68_VC text);
A68_INT char_index(A68_CHAR c, A68_VC text);
A68_BOOL find_char(A68_CHAR c, A68_INT* index, A68_VC text);
A68_INT last_not_char(A68_CHAR c, A68_VC text);
A68_INT pack_chars(A68_VC text);
void unpack_chars(A68_VC text, A68_INT packed, A68_VC* result);

A68_BOOL string_to_int(A68_INT* variable, A68_VC text);
void int_to_string(A68_INT value, A68_VC* result);
void int_text(A68_INT value, A68_VC* result);
void int_text_width(A68_INT value, A68_INT width, A68_VC* result);
void long_text_width(A68_LINT value, A68_INT width, A68_VC* result);
void hex_text(A68_INT value, A68_INT digits, A68_VC* result);
A68_BITS* or_bits(A68_BITS* variable, A68_BITS bits);
A68_BITS xor_bits(A68_BITS a, A68_BITS b);
A68_INT max_int(A68_INT a, A68_INT b);

A_END_C

#ifndef __cplusplus
// clang-format off

// A value of the program's own type, seen as ours. It may have further fields.
#define A_AS(type, value)                                                              \
  ({ _Static_assert(sizeof(value) >= sizeof(type), "the mode does not match " #type); \
     (union { __typeof__(value) theirs; type ours; }){value}.ours; })
#define A_MSG(message)     A_AS(A_MSGREF, message)
#define A_STRINGS(strings) A_AS(A_STRINGROW, strings)
#define A_TO(procedure)    A_AS(A_MSGPROC, procedure)

// The message procedures can be called, and their bare names suit any procedure mode.
static __attribute__((unused)) void *const default_msgproc = (void*)A_default_msgproc,
                                    *const ignore_msg      = (void*)A_ignore_msg,
                                    *const os_msgproc      = (void*)A_os_msgproc;
#define default_msgproc(m, p)          A_default_msgproc(A_MSG(m), A_STRINGS(p))
#define ignore_msg(m, p)               A_ignore_msg(A_MSG(m), A_STRINGS(p))
#define os_msgproc(m, p)               A_os_msgproc(A_MSG(m), A_STRINGS(p))
#define set_os_msgproc(p)              set_os_msgproc(A_TO(p))

// Each a PROC MSGREF.
#define direct_unset(r)                direct_message(class_unset, r)
#define direct_fatal(r)                direct_message(class_fatal, r)
#define direct_error(r)                direct_message(class_error, r)
#define direct_warning(r)              direct_message(class_warning, r)
#define direct_info(r)                 direct_message(class_info, r)
#define direct_out_warning(r)          direct_message(class_out_warning, r)
#define direct_out_info(r)             direct_message(class_out_info, r)
#define direct_out_warning_nonl(r)     direct_message(class_out_warning_nonl, r)
#define direct_out_info_nonl(r)        direct_message(class_out_info_nonl, r)
#define direct_verbose_error(r)        direct_message(class_verbose_error, r)
#define direct_verbose_warning(r)      direct_message(class_verbose_warning, r)
#define direct_verbose_info(r)         direct_message(class_verbose_info, r)
#define direct_debug_warning(r)        direct_message(class_debug_warning, r)
#define direct_debug_info(r)           direct_message(class_debug_info, r)

#define translate_msg(m, p, r)         translate_msg(A_MSG(m), A_STRINGS(p), r)
#define msg_in_group(m, g)             msg_in_group(A_MSG(m), g)
#define msg_to_stderr(m)               msg_to_stderr(A_MSG(m))
#define msg_is_unset(m)                msg_is_unset(A_MSG(m))
#define msg_is_fatal(m)                msg_is_fatal(A_MSG(m))
#define msg_is_error(m)                msg_is_error(A_MSG(m))
#define msg_is_warning(m)              msg_is_warning(A_MSG(m))
#define msg_is_info(m)                 msg_is_info(A_MSG(m))
#define msg_wants_newline(m)           msg_wants_newline(A_MSG(m))
#define msg_is_verbose(m)              msg_is_verbose(A_MSG(m))
#define raise_os_error(n, p, e)        raise_os_error(n, A_STRINGS(p), A_TO(e))

#define open_file(n, a, e)             open_file(n, a, A_TO(e))
#define close_file(f, e)               close_file(f, A_TO(e))
#define read_line(f, b, c, e)          read_line(f, b, c, A_TO(e))
#define read_buf(f, b, c, e)           read_buf(f, b, c, A_TO(e))
#define write_buf(f, t, e)             write_buf(f, t, A_TO(e))
#define set_pos(f, p, e)               set_pos(f, p, A_TO(e))
#define get_file_position(f, p, e)     get_file_position(f, p, A_TO(e))
#define update_disk(f, e)              update_disk(f, A_TO(e))
#define delete_file(n, e)              delete_file(n, A_TO(e))
#define rename_file(from, to, e)       rename_file(from, to, A_TO(e))
#define make_temp_filename(d, p, e, r) make_temp_filename(d, p, A_TO(e), r)
#define get_file_details(f, e) \
  _Generic(f, A68_VC: A_details_of_name, default: A_details_of_file)(f, A_TO(e))
#define open_dir(n, e)                 open_dir(n, A_TO(e))
#define read_dir(d, e, r)              read_dir(d, A_TO(e), r)
#define close_dir(d, e)                close_dir(d, A_TO(e))
#define status_equal(a, b)             ((a) == (b))
#define status_not_equal(a, b)         ((a) != (b))

#define expand_file_name(n, d, e, r)   expand_file_name(n, d, A_TO(e), r)
#define shell_expand(t, x, e)          shell_expand(t, x, A_TO(e))
#define execute_command(c, e)          execute_command(c, A_TO(e))
#define prompt_args(p, e, r)           prompt_args(p, A_TO(e), r)

#define set_sigmsgproc(s, p, e)        set_sigmsgproc(A_AS(A_INTROW, s), A_TO(p), A_TO(e))
#define set_sigignore(s, e)            set_sigignore(A_AS(A_INTROW, s), A_TO(e))
#define set_sigdefault(s, e)           set_sigdefault(A_AS(A_INTROW, s), A_TO(e))
#define get_sigmsgproc(s, e, r)        get_sigmsgproc(s, A_TO(e), r)
#define set_gc_params(s, e)            set_gc_params(A_AS(A_GCPARAMROW, s), A_TO(e))
#define get_gc_param(k, e)             get_gc_param(k, A_TO(e))
#define join_strings(s, r)             join_strings(A_STRINGS(s), r)

// clang-format on
#endif
