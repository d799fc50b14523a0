// The ActionScript parser: reads the scanner's tokens with two tokens of
// lookahead and builds the syntax tree with AsNode. There is no error recovery:
// the first syntax error leaves program() by exception, and every partly built
// subtree is held by an AsNodeHolder so it is freed on the way out. While a
// syntactic predicate is being tried the actions do not run, so guessing never
// makes nodes.

header "pre_include_hpp" {
// Generated from AsParser.g at build time; edit the grammar, not this file.
}

header "post_include_hpp" {
#include <cstdint>
#include <map>
#include <utility>
#include "actionscript/as_node.h"
}

options {
    language = "Cpp";
}

class AsParser extends Parser;

options {
    k = 2;
    importVocab = As;
    buildAST = false;
    defaultErrorHandler = false;
}

{
public:
    // Every recursion of the grammar passes through statement,
    // assignmentExpression, conditionalExpression or unaryExpression; capping
    // their nesting keeps a hostile script from exhausting the stack. Real
    // scripts stay far below it.
    static constexpr int kMaxNesting = 256;

private:
    int nesting_ = 0;

    class NestingGuard {
    public:
        explicit NestingGuard(AsParser& parser) : parser_(parser)
        {
            if (++parser_.nesting_ > kMaxNesting) {
                --parser_.nesting_;
                antlr::RefToken token = parser_.LT(1);
                throw antlr::RecognitionException("Script nested too deeply", parser_.getFilename(),
                                                  token->getLine(), token->getColumn());
            }
        }
        ~NestingGuard() { --parser_.nesting_; }
        NestingGuard(const NestingGuard&) = delete;
        NestingGuard& operator=(const NestingGuard&) = delete;

    private:
        AsParser& parser_;
    };

    // Whether "{" and a statement follow, tried in guessing mode with the
    // input rewound afterwards. A "{" that does not begin a block begins an
    // object literal. Each opening brace is tried once and the answer kept:
    // nested blocks would otherwise be guessed again at every level, which
    // takes time exponential in the nesting.
    static constexpr int kOpenBrace = 4;  // the "{" literal
    std::map<std::pair<int, int>, bool> blockGuesses_;

    bool BlockFollows()
    {
        antlr::RefToken brace = LT(1);
        const std::pair<int, int> where(brace->getLine(), brace->getColumn());
        auto known = blockGuesses_.find(where);
        if (known != blockGuesses_.end()) return known->second;
        bool matched = true;
        const unsigned int start = mark();
        ++inputState->guessing;
        try {
            match(kOpenBrace);
            statement();
        } catch (antlr::RecognitionException&) {
            matched = false;
        }
        rewind(start);
        --inputState->guessing;
        blockGuesses_.emplace(where, matched);
        return matched;
    }

    static AsNodeHolder Wrap(std::uint32_t kind, AsNodeHolder operand)
    {
        AsNodeHolder node(AsNode::Create(kind));
        node->AddChild(operand.release());
        return node;
    }

    static AsNodeHolder Join(std::uint32_t kind, AsNodeHolder left, AsNodeHolder right)
    {
        AsNodeHolder node(AsNode::Create(kind));
        node->AddChild(left.release());
        node->AddChild(right.release());
        return node;
    }

    static AsNodeHolder StringNode(const std::string& quoted)
    {
        // The scanner keeps both delimiters; the node keeps what lies between.
        return AsNodeHolder(AsNode::Create(kAsString, quoted.substr(1, quoted.size() - 2).c_str()));
    }

    // A list of one element is that element itself.
    static void Unwrap(AsNodeHolder& list)
    {
        if (list->GetChildCount() == 1) list.reset(list->RemoveChild(0));
    }

    // A call right after a name takes the name; a call right after a member
    // becomes a method call of that member, the member staying in front as a
    // NoOp that keeps its text. A chain of one node is that node.
    static void RewriteCalls(AsNodeHolder& value)
    {
        std::uint32_t i = 0;
        while (i + 1 < value->GetChildCount()) {
            AsNode* first = value->GetChild(i);
            AsNode* second = value->GetChild(i + 1);
            if (second->GetKind() == kAsFunction && first->GetKind() == kAsIdentifier) {
                second->SetText(first->GetText());
                value->RemoveChild(i)->Release();
            } else if (second->GetKind() == kAsFunction && first->GetKind() == kAsAttribute) {
                first->SetKind(kAsNoOp);
                second->SetKind(kAsMethod);
                second->SetText(first->GetText());
            }
            ++i;
        }
        Unwrap(value);
    }
}

// The script must end at the end of the input: text that cannot start a
// statement is an error rather than something quietly dropped.
program returns [AsNodeHolder n]
{ AsNodeHolder s; }
    :   { n.reset(AsNode::Create(kAsArray)); }
        (   s=statement
            {
                if (s->GetKind() == kAsOnClipEvent) n->SetKind(kAsMovieClip);
                else if (s->GetKind() == kAsOn) n->SetKind(kAsButton);
                n->AddChild(s.release());
            }
        )*
        EOF
    ;

statement returns [AsNodeHolder n]
{ NestingGuard guard(*this); }
    :   n=ifStatement
    |   n=withStatement
    |   n=whileStatement
    |   n=doWhileStatement
    |   n=forStatement
    |   n=onClipEventStatement
    |   n=onStatement
    |   n=breakStatement
    |   n=continueStatement
    |   n=returnStatement
    |   { BlockFollows() }? n=block
    |   ( "function" IDENTIFIER ) => n=functionDefinition
    |   n=expressionStatement
    ;

block returns [AsNodeHolder n]
{ AsNodeHolder s; }
    :   "{" { n.reset(AsNode::Create(kAsList)); }
        ( s=statement { n->AddChild(s.release()); } )*
        "}"
    ;

functionDefinition returns [AsNodeHolder n]
{ AsNodeHolder p, b; }
    :   "function" id:IDENTIFIER "(" ( p=conditionalList )? ")" b=block
        {
            n.reset(AsNode::Create(kAsDefineFunction, id->getText().c_str()));
            if (p) n->AddChild(p.release());
            n->AddChild(b.release());
        }
    ;

expressionStatement returns [AsNodeHolder n]
    :   ( n=expressionList )? ";"
        { if (!n) n.reset(AsNode::Create(kAsNoOp)); }
    ;

returnStatement returns [AsNodeHolder n]
{ AsNodeHolder v; }
    :   "return" ( v=conditionalExpression )? ";"
        {
            n.reset(AsNode::Create(kAsReturn));
            if (v) n->AddChild(v.release());
        }
    ;

breakStatement returns [AsNodeHolder n]
    :   "break" ";" { n.reset(AsNode::Create(kAsBreak)); }
    ;

continueStatement returns [AsNodeHolder n]
    :   "continue" ";" { n.reset(AsNode::Create(kAsContinue)); }
    ;

// An else belongs to the nearest if.
ifStatement returns [AsNodeHolder n]
{ AsNodeHolder c, t, e; }
    :   "if" "(" c=conditionalExpression ")" t=statement
        (   options { warnWhenFollowAmbig = false; }
        :   "else" e=statement
        )?
        {
            n = Join(kAsIf, std::move(c), std::move(t));
            if (e) n->AddChild(e.release());
        }
    ;

whileStatement returns [AsNodeHolder n]
{ AsNodeHolder c, b; }
    :   "while" "(" c=conditionalExpression ")" b=statement
        { n = Join(kAsWhile, std::move(c), std::move(b)); }
    ;

doWhileStatement returns [AsNodeHolder n]
{ AsNodeHolder c, b; }
    :   "do" b=statement "while" "(" c=conditionalExpression ")" ";"
        { n = Join(kAsDoWhile, std::move(b), std::move(c)); }
    ;

withStatement returns [AsNodeHolder n]
{ AsNodeHolder o, b; }
    :   "with" "(" o=conditionalExpression ")" b=statement
        { n = Join(kAsWith, std::move(o), std::move(b)); }
    ;

// A missing part of a classic for stands as a NoOp, so the node always has
// init, condition, step and body.
forStatement returns [AsNodeHolder n]
{ AsNodeHolder i, c, s, b; }
    :   "for" "("
        (   ( i=expressionList )? ";" ( c=conditionalExpression )? ";" ( s=expressionList )? ")"
            b=statement
            {
                n.reset(AsNode::Create(kAsFor));
                n->AddChild(i ? i.release() : AsNode::Create(kAsNoOp));
                n->AddChild(c ? c.release() : AsNode::Create(kAsNoOp));
                n->AddChild(s ? s.release() : AsNode::Create(kAsNoOp));
                n->AddChild(b.release());
            }
        |   i=literal "in" c=conditionalExpression ")" b=statement
            {
                n.reset(AsNode::Create(kAsForIn));
                n->AddChild(i.release());
                n->AddChild(c.release());
                n->AddChild(b.release());
            }
        )
    ;

onClipEventStatement returns [AsNodeHolder n]
{ AsNodeHolder l, b; }
    :   "onClipEvent" "(" { n.reset(AsNode::Create(kAsOnClipEvent)); }
        l=literal { n->AddChild(l.release()); }
        ( "," l=literal { n->AddChild(l.release()); } )*
        ")" b=statement { n->AddChild(b.release()); }
    ;

// "keyPress" only announces the key literal after it and leaves no node.
onStatement returns [AsNodeHolder n]
{ AsNodeHolder l, b; }
    :   "on" "(" { n.reset(AsNode::Create(kAsOn)); }
        ( "keyPress" )? l=literal { n->AddChild(l.release()); }
        ( "," ( "keyPress" )? l=literal { n->AddChild(l.release()); } )*
        ")" b=statement { n->AddChild(b.release()); }
    ;

expressionList returns [AsNodeHolder n]
{ AsNodeHolder e; }
    :   { n.reset(AsNode::Create(kAsExpressionList)); }
        e=assignmentExpression { n->AddChild(e.release()); }
        ( "," e=assignmentExpression { n->AddChild(e.release()); } )*
        { Unwrap(n); }
    ;

conditionalList returns [AsNodeHolder n]
{ AsNodeHolder e; }
    :   { n.reset(AsNode::Create(kAsList)); }
        e=conditionalExpression { n->AddChild(e.release()); }
        ( "," e=conditionalExpression { n->AddChild(e.release()); } )*
        { Unwrap(n); }
    ;

assignmentExpression returns [AsNodeHolder n]
{ NestingGuard guard(*this); AsNodeHolder r; bool declares = false; std::uint32_t kind = kAsAssign; }
    :   ( "var" { declares = true; } )?
        n=conditionalExpression
        { if (declares) n->SetKind(kAsDefineVariable); }
        (   (   ASSIGN      { kind = kAsAssign; }
            |   ASSIGN_ADD  { kind = kAsAssignAdd; }
            |   ASSIGN_SUB  { kind = kAsAssignSubtract; }
            |   ASSIGN_MUL  { kind = kAsAssignMultiply; }
            |   ASSIGN_DIV  { kind = kAsAssignDivide; }
            |   ASSIGN_MOD  { kind = kAsAssignModulo; }
            |   ASSIGN_LSL  { kind = kAsAssignShiftLeft; }
            |   ASSIGN_ASR  { kind = kAsAssignShiftRight; }
            |   ASSIGN_LSR  { kind = kAsAssignShiftRightUnsigned; }
            |   ASSIGN_AND  { kind = kAsAssignBitAnd; }
            |   ASSIGN_OR   { kind = kAsAssignBitOr; }
            |   ASSIGN_XOR  { kind = kAsAssignBitXor; }
            )
            r=assignmentExpression
            { n = Join(kind, std::move(n), std::move(r)); }
        )?
    ;

conditionalExpression returns [AsNodeHolder n]
{ NestingGuard guard(*this); AsNodeHolder t, f; }
    :   n=logicalOrExpression
        (   "?" t=assignmentExpression ":" f=conditionalExpression
            {
                n = Join(kAsConditional, std::move(n), std::move(t));
                n->AddChild(f.release());
            }
        )?
    ;

logicalOrExpression returns [AsNodeHolder n]
{ AsNodeHolder r; }
    :   n=logicalAndExpression
        ( LOGICAL_OR r=logicalAndExpression { n = Join(kAsLogicalOr, std::move(n), std::move(r)); } )*
    ;

logicalAndExpression returns [AsNodeHolder n]
{ AsNodeHolder r; }
    :   n=bitwiseOrExpression
        ( LOGICAL_AND r=bitwiseOrExpression { n = Join(kAsLogicalAnd, std::move(n), std::move(r)); } )*
    ;

bitwiseOrExpression returns [AsNodeHolder n]
{ AsNodeHolder r; }
    :   n=bitwiseXorExpression
        ( BIT_OR r=bitwiseXorExpression { n = Join(kAsBitOr, std::move(n), std::move(r)); } )*
    ;

bitwiseXorExpression returns [AsNodeHolder n]
{ AsNodeHolder r; }
    :   n=bitwiseAndExpression
        ( BIT_XOR r=bitwiseAndExpression { n = Join(kAsBitXor, std::move(n), std::move(r)); } )*
    ;

bitwiseAndExpression returns [AsNodeHolder n]
{ AsNodeHolder r; }
    :   n=equalityExpression
        ( BIT_AND r=equalityExpression { n = Join(kAsBitAnd, std::move(n), std::move(r)); } )*
    ;

equalityExpression returns [AsNodeHolder n]
{ AsNodeHolder r; std::uint32_t kind = kAsEqual; }
    :   n=relationalExpression
        (   ( EQ { kind = kAsEqual; } | NE { kind = kAsNotEqual; } )
            r=relationalExpression { n = Join(kind, std::move(n), std::move(r)); }
        )*
    ;

relationalExpression returns [AsNodeHolder n]
{ AsNodeHolder r; std::uint32_t kind = kAsLess; }
    :   n=instanceofExpression
        (   (   LTHAN { kind = kAsLess; }
            |   GTHAN { kind = kAsGreater; }
            |   LTE   { kind = kAsLessEqual; }
            |   GTE   { kind = kAsGreaterEqual; }
            )
            r=instanceofExpression { n = Join(kind, std::move(n), std::move(r)); }
        )*
    ;

instanceofExpression returns [AsNodeHolder n]
{ AsNodeHolder r; }
    :   n=shiftExpression
        ( "instanceof" r=shiftExpression { n = Join(kAsInstanceOf, std::move(n), std::move(r)); } )*
    ;

shiftExpression returns [AsNodeHolder n]
{ AsNodeHolder r; std::uint32_t kind = kAsShiftLeft; }
    :   n=additiveExpression
        (   (   LSL { kind = kAsShiftLeft; }
            |   ASR { kind = kAsShiftRight; }
            |   LSR { kind = kAsShiftRightUnsigned; }
            )
            r=additiveExpression { n = Join(kind, std::move(n), std::move(r)); }
        )*
    ;

additiveExpression returns [AsNodeHolder n]
{ AsNodeHolder r; std::uint32_t kind = kAsAdd; }
    :   n=multiplicativeExpression
        (   ( PLUS { kind = kAsAdd; } | MINUS { kind = kAsSubtract; } )
            r=multiplicativeExpression { n = Join(kind, std::move(n), std::move(r)); }
        )*
    ;

multiplicativeExpression returns [AsNodeHolder n]
{ AsNodeHolder r; std::uint32_t kind = kAsMultiply; }
    :   n=unaryExpression
        (   (   MULTIPLY { kind = kAsMultiply; }
            |   DIVIDE   { kind = kAsDivide; }
            |   MOD      { kind = kAsModulo; }
            )
            r=unaryExpression { n = Join(kind, std::move(n), std::move(r)); }
        )*
    ;

unaryExpression returns [AsNodeHolder n]
{ NestingGuard guard(*this); AsNodeHolder o; }
    :   PLUS o=unaryExpression        { n = Wrap(kAsUnaryPlus, std::move(o)); }
    |   MINUS o=unaryExpression       { n = Wrap(kAsUnaryMinus, std::move(o)); }
    |   BIT_NOT o=unaryExpression     { n = Wrap(kAsBitNot, std::move(o)); }
    |   LOGICAL_NOT o=unaryExpression { n = Wrap(kAsLogicalNot, std::move(o)); }
    |   "delete" o=unaryExpression    { n = Wrap(kAsDelete, std::move(o)); }
    |   INC o=valueExpression         { n = Wrap(kAsPreIncrement, std::move(o)); }
    |   DEC o=valueExpression         { n = Wrap(kAsPreDecrement, std::move(o)); }
    |   n=postfixExpression
    ;

postfixExpression returns [AsNodeHolder n]
    :   n=valueExpression
        (   INC { n = Wrap(kAsPostIncrement, std::move(n)); }
        |   DEC { n = Wrap(kAsPostDecrement, std::move(n)); }
        )*
    ;

valueExpression returns [AsNodeHolder n]
{ AsNodeHolder p, s; }
    :   p=primaryExpression
        { n.reset(AsNode::Create(kAsValue)); n->AddChild(p.release()); }
        ( s=selector { n->AddChild(s.release()); } )*
        { RewriteCalls(n); }
    ;

selector returns [AsNodeHolder n]
{ AsNodeHolder e; }
    :   "[" e=conditionalExpression "]" { n = Wrap(kAsSubscript, std::move(e)); }
    |   n=arguments
    |   "." n=arguments { n->SetKind(kAsMethod); n->SetText(""); }
    |   "." n=literal { n->SetKind(kAsAttribute); }
    ;

arguments returns [AsNodeHolder n]
{ AsNodeHolder e; }
    :   "(" { n.reset(AsNode::Create(kAsFunction)); }
        (   e=conditionalExpression { n->AddChild(e.release()); }
            ( "," e=conditionalExpression { n->AddChild(e.release()); } )*
        )?
        ")"
    ;

primaryExpression returns [AsNodeHolder n]
    :   n=objectLiteral
    |   n=functionLiteral
    |   n=literal
    |   "(" n=conditionalExpression ")"
    |   n=arrayLiteral
    |   n=newExpression
    ;

objectLiteral returns [AsNodeHolder n]
{ AsNodeHolder m; }
    :   "{" { n.reset(AsNode::Create(kAsDefineObject)); }
        m=objectMember { n->AddChild(m.release()); }
        ( "," m=objectMember { n->AddChild(m.release()); } )*
        "}"
    ;

objectMember returns [AsNodeHolder n]
{ AsNodeHolder l, v; }
    :   l=literal ":" v=conditionalExpression
        { n = Join(kAsDefineAttribute, std::move(l), std::move(v)); }
    ;

functionLiteral returns [AsNodeHolder n]
{ AsNodeHolder p, b; }
    :   "function" "(" ( p=conditionalList )? ")" b=block
        {
            n.reset(AsNode::Create(kAsDefineMethod));
            if (p) n->AddChild(p.release());
            n->AddChild(b.release());
        }
    ;

arrayLiteral returns [AsNodeHolder n]
{ AsNodeHolder e; }
    :   "[" { n.reset(AsNode::Create(kAsDefineArray)); }
        (   e=conditionalExpression { n->AddChild(e.release()); }
            ( "," e=conditionalExpression { n->AddChild(e.release()); } )*
        )?
        "]"
    ;

newExpression returns [AsNodeHolder n]
{ AsNodeHolder e; }
    :   "new" id:IDENTIFIER { n.reset(AsNode::Create(kAsNewObject, id->getText().c_str())); }
        "("
        (   e=conditionalExpression { n->AddChild(e.release()); }
            ( "," e=conditionalExpression { n->AddChild(e.release()); } )*
        )?
        ")"
    ;

literal returns [AsNodeHolder n]
    :   i:IDENTIFIER      { n.reset(AsNode::Create(kAsIdentifier, i->getText().c_str())); }
    |   d:NUMERIC_LITERAL { n.reset(AsNode::Create(kAsNumber, d->getText().c_str())); }
    |   s:STRING_LITERAL  { n = StringNode(s->getText()); }
    |   q:QUOTED_LITERAL  { n = StringNode(q->getText()); }
    ;
