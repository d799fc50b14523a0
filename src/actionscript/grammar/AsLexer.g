// The ActionScript scanner. It cuts the preprocessed script into the tokens the
// parser reads. Keywords and punctuators come out of the literals table, so the
// rule types LPAREN..ALTERNATE never leave the lexer. Escapes inside strings are
// checked but kept as written; the code generator decodes them.

header "pre_include_hpp" {
// Generated from AsLexer.g at build time; edit the grammar, not this file.
}

options {
    language = "Cpp";
}

class AsLexer extends Lexer;

options {
    k = 4;
    importVocab = As;
    charVocabulary = '\3'..'\377';
    testLiterals = true;
    caseSensitive = true;
    caseSensitiveLiterals = true;
}

// Punctuators: the literals test turns each into its literal type.
LPAREN    : '(' ;
RPAREN    : ')' ;
LCURLY    : '{' ;
RCURLY    : '}' ;
LBRACKET  : '[' ;
RBRACKET  : ']' ;
SEMI      : ';' ;
COMMA     : ',' ;
SELECT    : '?' ;
ALTERNATE : ':' ;

// Operators; the longest text wins.
ASSIGN      : '=' ;
ASSIGN_ADD  : "+=" ;
ASSIGN_SUB  : "-=" ;
ASSIGN_MUL  : "*=" ;
ASSIGN_DIV  : "/=" ;
ASSIGN_MOD  : "%=" ;
ASSIGN_LSL  : "<<=" ;
ASSIGN_ASR  : ">>=" ;
ASSIGN_LSR  : ">>>=" ;
ASSIGN_AND  : "&=" ;
ASSIGN_OR   : "|=" ;
ASSIGN_XOR  : "^=" ;
LOGICAL_OR  : "||" ;
LOGICAL_AND : "&&" ;
BIT_OR      : '|' ;
BIT_XOR     : '^' ;
BIT_AND     : '&' ;
EQ          : "==" ;
NE          : "!=" ;
LTHAN       : '<' ;
GTHAN       : '>' ;
LTE         : "<=" ;
GTE         : ">=" ;
LSL         : "<<" ;
LSR         : ">>>" ;
ASR         : ">>" ;
PLUS        : '+' ;
MINUS       : '-' ;
MULTIPLY    : '*' ;
DIVIDE      : '/' ;
MOD         : '%' ;
INC         : "++" ;
DEC         : "--" ;
BIT_NOT     : '~' ;
LOGICAL_NOT : '!' ;

WS
    :   (   ' '
        |   '\t'
        |   '\f'
        |   (   options { generateAmbigWarnings = false; }
            :   "\r\n"
            |   '\r'
            |   '\n'
            )
            { newline(); }
        )+
        { _ttype = antlr::Token::SKIP; }
    ;

IDENTIFIER
    options { testLiterals = true; }
    :   ('a'..'z' | 'A'..'Z' | '_' | '$')
        ('a'..'z' | 'A'..'Z' | '_' | '$' | '0'..'9')*
    ;

// A lone point comes out as the "." literal. The tail after an integer part is
// entered on 'e' alone, so "12else" is a broken exponent rather than two tokens.
NUMERIC_LITERAL
    :   '.' ( ('0'..'9')+ (EXPONENT)? )?
    |   (   '0'
            (   ('x' | 'X')
                (   options { warnWhenFollowAmbig = false; }
                :   HEX_DIGIT
                )+
            |   ('0'..'9')+
            )?
        |   '1'..'9' ('0'..'9')*
        )
        (   '.' ('0'..'9')* (EXPONENT)?
        |   EXPONENT
        )?
    ;

STRING_LITERAL
    :   '"' (ESC | ~('"' | '\\' | '\n' | '\r'))* '"'
    ;

QUOTED_LITERAL
    :   '\'' (ESC | ~('\'' | '\\' | '\n' | '\r'))* '\''
    ;

protected
ESC
    :   '\\'
        (   'n'
        |   'r'
        |   't'
        |   'b'
        |   'f'
        |   '"'
        |   '\''
        |   '\\'
        |   ('u')+ HEX_DIGIT HEX_DIGIT HEX_DIGIT HEX_DIGIT
        |   '0'..'3'
            (   options { warnWhenFollowAmbig = false; }
            :   '0'..'7'
                (   options { warnWhenFollowAmbig = false; }
                :   '0'..'7'
                )?
            )?
        |   '4'..'7'
            (   options { warnWhenFollowAmbig = false; }
            :   '0'..'7'
            )?
        )
    ;

protected
HEX_DIGIT
    :   ('0'..'9' | 'A'..'F' | 'a'..'f')
    ;

protected
EXPONENT
    :   ('e' | 'E') ('+' | '-')? ('0'..'9')+
    ;
