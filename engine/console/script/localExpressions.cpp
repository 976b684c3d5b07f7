// Translating numeric expressions over locals into trees of computed values, and running
// them (see localExpressions.h). Each node's function is made for its instruction and the
// kinds of its operands, and computes a node operand where it needs its value: the values
// of an expression pass from operation to operation in machine registers, and no
// operation looks again at what the translation knew.
#include "console/script/localExpressions.h"

#include "console/script/codeBlock.h"
#include "console/script/localSlots.h"
#include "console/script/scriptInterrupt.h"
#include "console/script/scriptOps.h"
#include "console/script/stringStack.h"
#include "core/stringTable.h"

#include <algorithm>
#include <cstring>

struct LocalExpressionTable::Evaluation
{
   const Node* nodes;
   /// The running call's locals: every one the expression selects is set.
   VariableDictionary::Entry* const* slots;
   const F64* floats;
};

namespace
{
using Evaluation = LocalExpressionTable::Evaluation;
using Node = LocalExpressionTable::Node;

/// Expressions with fewer operations than this are left to the interpreter's own steps.
constexpr U32 MinComputations = 2;
/// Nodes an expression may have (which bounds how deep its evaluation nests).
constexpr U32 MaxNodes = 64;
/// Statements after the first that a loop run translated may have.
constexpr U32 MaxChained = 8;

enum OperandKind : U8
{
   FromLocal,
   FromConstant,
   FromNode,
   /// A node of the other kind, its value converted (`IntToFloat`, `FloatToInt`).
   FromOtherNode,
};

constexpr bool computed(OperandKind kind)
{
   return kind >= FromNode;
}

template <OperandKind Kind> [[gnu::always_inline]] inline U32 wholeOf(const Evaluation& at, U32 operand)
{
   if constexpr (Kind == FromLocal)
   {
      // Locals are never bound to engine data: no test for a binding.
      const VariableDictionary::Entry* local = at.slots[operand];
      return U32(local->type == VariableDictionary::TypeInternalFloat ? scriptFloatToS32(local->fval) : local->ival);
   }
   else if constexpr (Kind == FromConstant)
      return operand;
   else if constexpr (Kind == FromNode)
      return at.nodes[operand].whole(at, at.nodes[operand]);
   else
      return floatToWord(at.nodes[operand].real(at, at.nodes[operand]));
}

template <OperandKind Kind> [[gnu::always_inline]] inline F64 floatOf(const Evaluation& at, U32 operand)
{
   if constexpr (Kind == FromLocal)
      return F64(at.slots[operand]->fval); // a local's number, whatever its type
   else if constexpr (Kind == FromConstant)
      return at.floats[operand];
   else if constexpr (Kind == FromNode)
      return at.nodes[operand].real(at, at.nodes[operand]);
   else
      return F64(at.nodes[operand].whole(at, at.nodes[operand]));
}

/// A node's two operands, a leaf's read first and a node's computed last (of two nodes,
/// the one the translation chose first).
template <class Number, OperandKind Top, OperandKind Below,
          Number (*top)(const Evaluation&, U32), Number (*below)(const Evaluation&, U32)>
[[gnu::always_inline]] inline void operands(const Evaluation& at, const Node& node, Number& a, Number& b)
{
   if (computed(Top) && (!computed(Below) || node.belowFirst))
   {
      b = below(at, node.below);
      a = top(at, node.top);
   }
   else
   {
      a = top(at, node.top);
      b = below(at, node.below);
   }
}

/// 2^64 / divisor rounded up, as a 64-bit number: what remainderBy multiplies with. With
/// every 32-bit dividend it gives the remainder exactly; 1 and 0 give 0 (as does a
/// remainder by them).
U64 reciprocalOf(U32 divisor)
{
   return divisor ? ~U64(0) / divisor + 1 : 0;
}

/// `value % divisor` without a division.
[[gnu::always_inline]] inline U32 remainderBy(U32 value, U32 divisor, U64 reciprocal)
{
   return U32((unsigned __int128)(reciprocal * value) * divisor >> 64);
}

template <OperandKind Top, OperandKind Below, U32 Operation> U32 wholePair(const Evaluation& at, const Node& node)
{
   if constexpr (Operation == Op::Modulo && Below == FromConstant)
      return remainderBy(wholeOf<Top>(at, node.top), node.below, node.reciprocal);
   U32 a, b;
   operands<U32, Top, Below, wholeOf<Top>, wholeOf<Below>>(at, node, a, b);
   return wholeOperation(Operation, a, b);
}

template <OperandKind Top, OperandKind Below, U32 Operation> F64 floatPair(const Evaluation& at, const Node& node)
{
   F64 a, b;
   operands<F64, Top, Below, floatOf<Top>, floatOf<Below>>(at, node, a, b);
   return floatArithmetic(Operation, a, b);
}

template <OperandKind Top, OperandKind Below, U32 Comparison> U32 comparison(const Evaluation& at, const Node& node)
{
   F64 a, b;
   operands<F64, Top, Below, floatOf<Top>, floatOf<Below>>(at, node, a, b);
   return compareFloats(Comparison, a, b);
}

template <OperandKind Top, OperandKind, U32 Operation> U32 wholeOfWhole(const Evaluation& at, const Node& node)
{
   const U32 value = wholeOf<Top>(at, node.top);
   return Operation == Op::LogicalNot ? U32(value == 0) : ~value;
}

template <OperandKind Top, OperandKind, U32 Operation> U32 wholeOfFloat(const Evaluation& at, const Node& node)
{
   const F64 value = floatOf<Top>(at, node.top);
   return Operation == Op::FloatNot ? U32(value == 0.0) : floatToWord(value);
}

template <OperandKind Top, OperandKind, U32 Operation> F64 floatOfWhole(const Evaluation& at, const Node& node)
{
   return F64(wholeOf<Top>(at, node.top));
}

template <OperandKind Top, OperandKind, U32 Operation> F64 negated(const Evaluation& at, const Node& node)
{
   return -floatOf<Top>(at, node.top);
}

/// The function of `function` for `operation` and the kinds of its operands.
#define KINDS_OF(function, operation, top)                                                                           \
   {function<top, FromLocal, operation>, function<top, FromConstant, operation>, function<top, FromNode, operation>,   \
    function<top, FromOtherNode, operation>}
#define BY_KINDS(function, operation)                                                                                \
   case operation:                                                                                                   \
   {                                                                                                                 \
      static constexpr decltype(&function<FromLocal, FromLocal, operation>) table[4][4] = {                          \
         KINDS_OF(function, operation, FromLocal), KINDS_OF(function, operation, FromConstant),                      \
         KINDS_OF(function, operation, FromNode), KINDS_OF(function, operation, FromOtherNode)};                     \
      return table[top][below];                                                                                      \
   }

LocalExpressionTable::WholeValue wholeFunction(U32 op, OperandKind top, OperandKind below)
{
   switch (op)
   {
      BY_KINDS(wholePair, Op::BitXor)
      BY_KINDS(wholePair, Op::Modulo)
      BY_KINDS(wholePair, Op::BitAnd)
      BY_KINDS(wholePair, Op::BitOr)
      BY_KINDS(wholePair, Op::ShiftRight)
      BY_KINDS(wholePair, Op::ShiftLeft)
      BY_KINDS(wholePair, Op::LogicalAnd)
      BY_KINDS(wholePair, Op::LogicalOr)
      BY_KINDS(comparison, Op::CompareEqual)
      BY_KINDS(comparison, Op::CompareGreater)
      BY_KINDS(comparison, Op::CompareGreaterEqual)
      BY_KINDS(comparison, Op::CompareLess)
      BY_KINDS(comparison, Op::CompareLessEqual)
      BY_KINDS(comparison, Op::CompareNotEqual)
      BY_KINDS(wholeOfWhole, Op::LogicalNot)
      BY_KINDS(wholeOfWhole, Op::BitNot)
      BY_KINDS(wholeOfFloat, Op::FloatNot)
      BY_KINDS(wholeOfFloat, Op::FloatToInt)
   default:
      return nullptr;
   }
}

LocalExpressionTable::FloatValue floatFunction(U32 op, OperandKind top, OperandKind below)
{
   switch (op)
   {
      BY_KINDS(floatPair, Op::Add)
      BY_KINDS(floatPair, Op::Subtract)
      BY_KINDS(floatPair, Op::Multiply)
      BY_KINDS(floatPair, Op::Divide)
      BY_KINDS(floatOfWhole, Op::IntToFloat)
      BY_KINDS(negated, Op::Negate)
   default:
      return nullptr;
   }
}
#undef BY_KINDS
#undef KINDS_OF

/// A value the instructions pushed, as the translation knows it.
struct Operand
{
   OperandKind kind;
   U32 value;
};
}

void LocalExpressionTable::clear()
{
   mNodes.clear();
   mSlots.clear();
   mExpressions.clear();
   mFirst.clear();
   mArguments.clear();
   mNames.clear();
   mCalls.clear();
   mCallAt.clear();
}

U32 LocalExpressionTable::translate(const CodeBlock& block, const U16* sites, const U8* statementStarts, U32 ip,
                                    U32 first)
{
   const U32 index = U32(mExpressions.size());
   const U32 words = add(block, sites, statementStarts, ip, first, MinComputations);
   if (!words)
      return 0;
   mFirst.resize(block.codeSize, 0);
   mFirst[ip] = index + 1;
   if (mExpressions[index].end != IntToLocal && mExpressions[index].end != FloatToLocal)
      return words;
   // A loop whose other statements are expressions over locals too, the last jumping back
   // here (its step and test), runs them all while it loops.
   const size_t nodes = mNodes.size(), slots = mSlots.size();
   for (U32 at = ip + words, chained = 1; chained <= MaxChained && at < block.codeSize; chained++)
   {
      const U32 more = add(block, sites, statementStarts, at, U32(block.code[at]), 1);
      if (!more)
         break;
      const Expression& last = mExpressions.back();
      if (last.end == IntJump || last.end == FloatJump)
      {
         if (last.target != ip)
            break;
         mExpressions[index].chained = U8(chained);
         return words;
      }
      at += more;
   }
   mExpressions.resize(index + 1);
   mNodes.resize(nodes);
   mSlots.resize(slots);
   return words;
}

U32 LocalExpressionTable::add(const CodeBlock& block, const U16* sites, const U8* statementStarts, U32 ip, U32 first,
                              U32 minComputations, bool argument)
{
   std::vector<Node> nodes;
   // Per node: the nodes its value is computed from, itself included.
   std::vector<U32> sizes;
   std::vector<U16> slots;
   // The values each stack holds, as the instructions push them.
   std::vector<Operand> ints, floats;
   U32 selected = LocalSlotTable::NoSlot;
   const auto wordAt = [&](U32 at)
   { return at < block.codeSize && !statementStarts[at] ? U32(block.code[at]) : U32(Op::Invalid); };
   const auto sizeOf = [&](const Operand& operand) { return computed(operand.kind) ? sizes[operand.value] : 0; };
   // An instruction taking `takes` values from `from` and pushing one onto `to`.
   const auto compute = [&](U32 op, std::vector<Operand>& from, U32 takes, std::vector<Operand>& to)
   {
      if (from.size() < takes || nodes.size() == MaxNodes)
         return false;
      const Operand top = from.back();
      from.pop_back();
      // A computed value converted is read converted: no node of its own.
      if ((op == Op::IntToFloat || op == Op::FloatToInt) && top.kind == FromNode)
      {
         to.push_back(Operand{FromOtherNode, top.value});
         return true;
      }
      Operand below{FromConstant, 0};
      if (takes == 2)
      {
         below = from.back();
         from.pop_back();
      }
      Node node{};
      if (&to == &ints)
         node.whole = wholeFunction(op, top.kind, below.kind);
      else
         node.real = floatFunction(op, top.kind, below.kind);
      node.top = top.value;
      node.below = below.value;
      node.belowFirst = sizeOf(below) < sizeOf(top);
      node.reciprocal = op == Op::Modulo && below.kind == FromConstant ? reciprocalOf(below.value) : 0;
      to.push_back(Operand{FromNode, U32(nodes.size())});
      nodes.push_back(node);
      sizes.push_back(1 + sizeOf(top) + sizeOf(below));
      return true;
   };
   // The expression ends with the value on top of `stack` taken: kept where it was
   // computed with enough operations and nothing is left on the stacks.
   const auto end = [&](std::vector<Operand>& stack, End how, U8 nonZero, U32 target, U32 next)
   {
      if (stack.empty() || stack.back().kind != FromNode || nodes.size() < minComputations)
         return U32(0);
      const U32 root = stack.back().value;
      stack.pop_back();
      if (!ints.empty() || !floats.empty())
         return U32(0);
      mExpressions.push_back(Expression{U32(mNodes.size()), U32(mSlots.size()), U16(slots.size()), U16(selected),
                                        how, nonZero, U16(root), 0, ip, target, next});
      mNodes.insert(mNodes.end(), nodes.begin(), nodes.end());
      mSlots.insert(mSlots.end(), slots.begin(), slots.end());
      return next - ip;
   };
   for (U32 at = ip;;)
   {
      const U32 op = at == ip ? first : wordAt(at);
      const U32 words = op <= Op::Last ? Op::instructionSize(block.code, at, block.codeSize) : 0;
      if (words == 0)
         return 0;
      const U32 operand = words > 1 ? U32(block.code[at + 1]) : 0;
      const U32 next = at + words;
      bool taken = true;
      switch (op)
      {
      case Op::SelectVariable:
      case Op::SelectVariableCreate:
      {
         // A local, read or stored at once.
         const U32 use = wordAt(next);
         selected = sites[at + 1];
         taken = selected != LocalSlotTable::NoSlot && use >= Op::LoadVariableInt && use <= Op::StoreVariableFloat &&
                 use != Op::LoadVariableString;
         if (taken && std::find(slots.begin(), slots.end(), U16(selected)) == slots.end())
            slots.push_back(U16(selected));
         break;
      }
      case Op::LoadVariableInt:
      case Op::LoadVariableFloat:
         // Only a local this expression selected (not one selected before it).
         taken = selected != LocalSlotTable::NoSlot;
         (op == Op::LoadVariableInt ? ints : floats).push_back(Operand{FromLocal, selected});
         break;
      case Op::LoadInt:
         ints.push_back(Operand{FromConstant, operand});
         break;
      case Op::LoadFloat:
         floats.push_back(Operand{FromConstant, operand});
         break;
      case Op::Add:
      case Op::Subtract:
      case Op::Multiply:
      case Op::Divide:
         taken = compute(op, floats, 2, floats);
         break;
      case Op::CompareEqual:
      case Op::CompareGreater:
      case Op::CompareGreaterEqual:
      case Op::CompareLess:
      case Op::CompareLessEqual:
      case Op::CompareNotEqual:
         taken = compute(op, floats, 2, ints);
         break;
      case Op::LogicalNot:
      case Op::BitNot:
         taken = compute(op, ints, 1, ints);
         break;
      case Op::FloatNot:
      case Op::FloatToInt:
         taken = compute(op, floats, 1, ints);
         break;
      case Op::Negate:
         taken = compute(op, floats, 1, floats);
         break;
      case Op::IntToFloat:
         taken = compute(op, ints, 1, floats);
         break;
      case Op::StoreVariableInt:
      case Op::StoreVariableFloat:
      {
         // Stored into the local this expression selected and dropped: `%x = value;`.
         const bool whole = op == Op::StoreVariableInt;
         if (selected == LocalSlotTable::NoSlot || wordAt(next) != (whole ? U32(Op::IntToNone) : U32(Op::FloatToNone)))
            return 0;
         return whole ? end(ints, IntToLocal, 0, 0, next + 1) : end(floats, FloatToLocal, 0, 0, next + 1);
      }
      case Op::IntToString:
      case Op::FloatToString:
         if (!argument || wordAt(next) != Op::PushArgument)
            return 0;
         return op == Op::IntToString ? end(ints, IntToArgument, 0, 0, next + 1)
                                      : end(floats, FloatToArgument, 0, 0, next + 1);
      case Op::JumpIfZero:
      case Op::JumpIfNonZero:
         return end(ints, IntJump, op == Op::JumpIfNonZero, operand, next);
      case Op::JumpIfFloatZero:
      case Op::JumpIfFloatNonZero:
         return end(floats, FloatJump, op == Op::JumpIfFloatNonZero, operand, next);
      default:
         taken = wholeFunction(op, FromNode, FromNode) && compute(op, ints, 2, ints);
         break;
      }
      if (!taken)
         return 0;
      at = next;
   }
}

bool LocalExpressionTable::translateCall(const CodeBlock& block, const U16* sites, const U8* statementStarts,
                                         U32 frameIp)
{
   return translateCall(block, sites, statementStarts, frameIp, true);
}

bool LocalExpressionTable::translateCall(const CodeBlock& block, const U16* sites, const U8* statementStarts,
                                         U32 frameIp, bool outer)
{
   // A call translated as another's argument keeps that translation.
   if (frameIp < mCallAt.size() && mCallAt[frameIp])
      return outer || !mCalls[mCallAt[frameIp] - 1].nested;
   const size_t expressions = mExpressions.size(), nodes = mNodes.size(), slots = mSlots.size(),
                arguments = mArguments.size(), names = mNames.size(), calls = mCalls.size();
   bool nested = false;
   // Its own arguments, added after those of the calls among them.
   std::vector<CallArgument> given;
   const auto wordAt = [&](U32 at) { return at < block.codeSize && !statementStarts[at] ? U32(block.code[at]) : U32(Op::Invalid); };
   U32 at = frameIp + 1, count = 0;
   for (; count <= StringValueStack::MaxArgs; count++)
   {
      const U32 op = wordAt(at);
      if (op == Op::SelectVariable && wordAt(at + 2) == Op::LoadVariableString && wordAt(at + 3) == Op::PushArgument &&
          sites[at + 1] != LocalSlotTable::NoSlot)
      {
         given.push_back(CallArgument{CallArgument::LocalText, sites[at + 1]});
         at += 4;
         continue;
      }
      if (op == Op::LoadString && wordAt(at + 2) == Op::PushArgument)
      {
         given.push_back(CallArgument{CallArgument::ConstantText, U32(block.code[at + 1])});
         at += 3;
         continue;
      }
      if (op == Op::LoadIdentifier && wordAt(at + 2) == Op::PushArgument && codeToIdentifier(block.code[at + 1]))
      {
         given.push_back(CallArgument{CallArgument::Name, U32(mNames.size())});
         mNames.push_back(codeToIdentifier(block.code[at + 1]));
         at += 3;
         continue;
      }
      if (op == Op::PushFrame && outer && translateCall(block, sites, statementStarts, at, false))
      {
         const CallArguments& inner = callAt(at);
         if (wordAt(inner.callIp + 4) != Op::PushArgument)
            break;
         given.push_back(CallArgument{CallArgument::Call, U32(mCallAt[at] - 1)});
         nested = true;
         at = inner.callIp + 5;
         continue;
      }
      const U32 words = op == Op::Invalid ? 0 : add(block, sites, statementStarts, at, op, 1, true);
      if (!words || mExpressions.back().end < IntToArgument)
         break;
      given.push_back(CallArgument{CallArgument::Expression, U32(mExpressions.size() - 1)});
      at += words;
   }
   // A plain call (call type 0) right after the arguments, or (outside another) a method
   // call (call type 1) on the object a local names, or without calls among its arguments
   // on the object a name names.
   const U32 op = wordAt(at);
   const U32 type = at + 3 < block.codeSize ? U32(block.code[at + 3]) : ~0u;
   const bool method = type == 1 && outer && count != 0 &&
                       (given[0].kind == CallArgument::LocalText || (given[0].kind == CallArgument::Name && !nested));
   if ((op != Op::Call && op != Op::CallResolve) || count > StringValueStack::MaxArgs || (type != 0 && !method))
   {
      for (size_t i = calls; i < mCalls.size(); i++)
         mCallAt[mCalls[i].frameIp] = 0;
      mCalls.resize(calls);
      mExpressions.resize(expressions);
      mNodes.resize(nodes);
      mSlots.resize(slots);
      mArguments.resize(arguments);
      mNames.resize(names);
      return false;
   }
   mCalls.push_back(CallArguments{U32(mArguments.size()), count, at, frameIp, method, nested, nullptr, nullptr, 0, 0,
                                  0, nullptr, nullptr, 0, false});
   mArguments.insert(mArguments.end(), given.begin(), given.end());
   mCallAt.resize(block.codeSize, 0);
   mCallAt[frameIp] = U32(mCalls.size());
   return true;
}

bool LocalExpressionTable::computeArguments(const CallArguments& call, ArgumentSources& sources,
                                            DirectCalls::ValueArgument* arguments, NestedRun runNested) const
{
   using DirectCalls::ValueArgument;
   VariableDictionary::Entry* const* slots = sources.slots;
   // Computing has no effect: a local found not set on the way leaves it all undone.
   VariableDictionary::Entry* last = sources.selected;
   const CallArgument* given = mArguments.data() + call.firstArgument;
   for (U32 i = 0; i < call.count; i++)
   {
      const CallArgument& argument = given[i];
      ValueArgument& value = arguments[i];
      if (argument.kind == CallArgument::Expression)
      {
         const Expression& expression = mExpressions[argument.value];
         if (!runNested && !runnable(expression, slots))
            return false;
         const Evaluation at{&mNodes[expression.firstNode], slots, sources.floats};
         const Node& root = at.nodes[expression.root];
         if (expression.end == IntToArgument)
         {
            value.kind = ValueArgument::Whole;
            value.whole = S32(root.whole(at, root));
         }
         else
         {
            value.kind = ValueArgument::Float;
            value.real = root.real(at, root);
         }
         if (expression.selected != LocalSlotTable::NoSlot)
            last = slots[expression.selected];
      }
      else if (argument.kind == CallArgument::LocalText)
      {
         // As the local's text is pushed: its number where it holds one.
         VariableDictionary::Entry* local = slots[argument.value];
         if (!local)
            return false;
         last = local;
         if (local->type == VariableDictionary::TypeInternalInt)
         {
            value.kind = ValueArgument::Whole;
            value.whole = local->ival;
         }
         else if (local->type == VariableDictionary::TypeInternalFloat)
         {
            value.kind = ValueArgument::Float;
            value.real = F64(local->fval);
         }
         else
         {
            value.kind = ValueArgument::Text;
            value.text = local->sval;
            value.length = local->textLength;
         }
      }
      else if (argument.kind == CallArgument::Call)
      {
         sources.selected = last;
         if (!runNested(mCalls[argument.value], sources, value, i))
            return false;
         last = sources.selected;
      }
      else if (argument.kind == CallArgument::ConstantText)
      {
         value.kind = ValueArgument::Text;
         value.text = sources.strings + argument.value;
         value.length = U32(std::strlen(value.text));
      }
      else
      {
         value.kind = ValueArgument::Text;
         value.text = mNames[argument.value];
         value.length = StringTableClass::lengthOf(value.text);
      }
   }
   sources.selected = last;
   return true;
}

bool LocalExpressionTable::runnable(const Expression& expression, VariableDictionary::Entry* const* slots) const
{
   const U16* used = mSlots.data() + expression.firstSlot;
   for (U32 i = 0; i < expression.slotCount; i++)
      if (!slots[used[i]])
         return false;
   return true;
}

LocalExpressionTable::Outcome LocalExpressionTable::evaluate(const Expression& expression,
                                                             VariableDictionary::Entry* const* slots,
                                                             const F64* floats) const
{
   const Evaluation at{&mNodes[expression.firstNode], slots, floats};
   const Node& root = at.nodes[expression.root];
   VariableDictionary::Entry* selected =
      expression.selected != LocalSlotTable::NoSlot ? slots[expression.selected] : nullptr;
   bool jumps;
   switch (expression.end)
   {
   case IntToLocal:
      selected->setIntValue(S32(root.whole(at, root)));
      return Outcome{expression.next, selected};
   case FloatToLocal:
      selected->setFloatValue(F32(root.real(at, root)));
      return Outcome{expression.next, selected};
   case IntJump:
      jumps = (root.whole(at, root) != 0) == (expression.jumpsOnNonZero != 0);
      break;
   default:
      jumps = (root.real(at, root) != 0.0) == (expression.jumpsOnNonZero != 0);
      break;
   }
   return Outcome{jumps ? expression.target : expression.next, selected};
}

LocalExpressionTable::Outcome LocalExpressionTable::run(U32 ip, const U64* code,
                                                        VariableDictionary::Entry* const* slots,
                                                        const F64* floats) const
{
   if (!slots)
      return Outcome{0, nullptr};
   const Expression* first = &mExpressions[mFirst[ip] - 1];
   if (!runnable(*first, slots))
      return Outcome{0, nullptr};
   // A loop runs whole where every statement's locals are set and no breakpoint covers one
   // (nothing in it can set one).
   const Expression* test = first + first->chained;
   for (const Expression* chained = first + 1; chained <= test; chained++)
      if (!runnable(*chained, slots) || U32(code[chained->start]) == Op::Breakpoint)
         test = first;
   return test == first ? evaluate(*first, slots, floats) : loop(first, test, slots, floats);
}

namespace
{
/// A statement of a loop run whole, made ready as the loop starts: what every pass would
/// find the same is found once.
struct LoopStatement
{
   Evaluation at;
   const Node* root;
   VariableDictionary::Entry* local;
   bool whole;
};
}

LocalExpressionTable::Outcome LocalExpressionTable::loop(const Expression* first, const Expression* test,
                                                         VariableDictionary::Entry* const* slots,
                                                         const F64* floats) const
{
   // The statements store into locals; the test, last, jumps back to the first.
   LoopStatement statements[MaxChained];
   LoopStatement* end = statements;
   for (const Expression* statement = first; statement < test; statement++, end++)
      *end = LoopStatement{Evaluation{&mNodes[statement->firstNode], slots, floats},
                           &mNodes[statement->firstNode + statement->root], slots[statement->selected],
                           statement->end == IntToLocal};
   const Evaluation at{&mNodes[test->firstNode], slots, floats};
   const Node& condition = at.nodes[test->root];
   const bool whole = test->end == IntJump, onNonZero = test->jumpsOnNonZero != 0;
   VariableDictionary::Entry* selected = test->selected != LocalSlotTable::NoSlot ? slots[test->selected] : nullptr;
   for (;;)
   {
      for (const LoopStatement* statement = statements; statement < end; statement++)
         if (statement->whole)
            statement->local->setIntValue(S32(statement->root->whole(statement->at, *statement->root)));
         else
            statement->local->setFloatValue(F32(statement->root->real(statement->at, *statement->root)));
      const bool nonZero = whole ? condition.whole(at, condition) != 0 : condition.real(at, condition) != 0.0;
      // It stops where scripts are being stopped.
      if (nonZero != onNonZero || ScriptInterrupt::pending())
         return Outcome{nonZero != onNonZero ? test->next : test->target, selected};
   }
}
