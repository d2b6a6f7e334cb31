/*
 * Keeps a stack of the closers that the open brackets expect and matches each new closer against
 * its top. After a mismatch, close uses the remembered pair to judge the next closer outwards.
 */
#include "quarvel/frontend/lexis/brackets.h"

namespace vantel::frontend {
namespace {

Code closer_of(Code opener) {
  switch (opener) {
    case Code::begin: return Code::end;
    case Code::if_: return Code::fi;
    case Code::case_: return Code::esac;
    default: return Code::close_round;  // A round bracket closes every other opener.
  }
}

Message word_for(Code code) {
  switch (code) {
    case Code::bar: return Message::word_bar;
    case Code::then: return Message::word_then;
    case Code::in: return Message::word_in;
    case Code::else_: return Message::word_else;
    case Code::out: return Message::word_out;
    case Code::end: return Message::word_end;
    case Code::fi: return Message::word_fi;
    case Code::esac: return Message::word_esac;
    default: return Message::word_close;  // Every other closer is named as a round bracket.
  }
}

}  // namespace

std::string bracket_name(Code code) { return message_text(word_for(code)); }

void Brackets::open(Code opener) {
  if (depth_ == max_depth) reporter_.abandon(Message::too_many_brackets);
  closers_[depth_++] = closer_of(opener);
}

bool Brackets::close(Code closer) {
  if (depth_ <= 1) {
    if (depth_ == 1 && check_outermost_ && closer != closers_[0])
      reporter_.report(Message::brackets_mismatch);
    return true;
  }
  const Code expected = closers_[--depth_];
  if (closer == expected) return true;

  // Let esac, end and fi be expected above the outermost bracket, fi innermost, and let an end
  // come: it stands for the fi. If fi follows, it is dropped and end is expected again. If esac
  // follows, the end is taken to have closed its own bracket, and esac closes two levels.
  if (mismatch_ && mismatch_->next_depth == depth_) {
    const bool already_stood = closer == mismatch_->expected;
    const bool closes_two = expected == mismatch_->found && closer == closers_[depth_ - 1];
    if (already_stood || closes_two) {
      reporter_.report(Message::brackets_mismatch);
      mismatch_.reset();
      depth_ += already_stood ? 1 : -1;
      return !already_stood;
    }
  }
  mismatch_ = {closer, expected, depth_ - 1};
  reporter_.report(Message::symbol_expected, bracket_name(expected));
  return true;
}

}  // namespace vantel::frontend
