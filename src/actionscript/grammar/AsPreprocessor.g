// The preprocessor's scanner. It returns every character of the script as part
// of some token (blanks, line breaks and comments included) so the
// preprocessor can copy lines byte for byte, and it knows the directive words.
// Strings, numerals and operators have the ActionScript scanner's forms, so a
// "#" or "//" inside a string stays text.

header "pre_include_hpp" {
// Generated from AsPreprocessor.g at build time; edit the grammar, not this file.
}

options {
    language = "Cpp";
}

class AsPreprocessorLexer extends Lexer;

options {
    k = 4;
    importVocab = AsPreprocessor;
    charVocabulary = '\3'..'\377';
    testLiterals = false;
    caseSensitive = true;
}

INCLUDE : "#include" ;
DEFINE  : "#define" ;
IFDEF   : "#ifdef" ;
IFNDEF  : "#ifndef" ;
ELSE    : "#else" ;
ENDIF   : "#endif" ;

LPAREN    : '(' ;
RPAREN    : ')' ;
LBRACKET  : '[' ;
RBRACKET  : ']' ;
LCURLY    : '{' ;
RCURLY    : '}' ;
SEMI      : ';' ;
COMMA     : ',' ;
SELECT    : '?' ;
ALTERNATE : ':' ;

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
LOGICAL_AND : "&&" ;
LOGICAL_OR  : "||" ;
LOGICAL_NOT : '!' ;
EQ          : "==" ;
GTHAN       : '>' ;
LTHAN       : '<' ;
GTE         : ">=" ;
LTE         : "<=" ;
NE          : "!=" ;
BIT_AND     : '&' ;
BIT_OR      : '|' ;
BIT_XOR     : '^' ;
BIT_NOT     : '~' ;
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

// One blank per token: the preprocessor copies them one by one.
WS
    :   ' ' | '\t' | '\f'
    ;

NEWLINE
    :   (   options { generateAmbigWarnings = false; }
        :   "\r\n"
        |   '\r'
        |   '\n'
        )
        { newline(); }
    ;

IDENTIFIER
    :   ('a'..'z' | 'A'..'Z' | '_' | '$')
        ('a'..'z' | 'A'..'Z' | '_' | '$' | '0'..'9')*
    ;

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

// The comment keeps its line break, and counts one line even when the input
// ends without one.
SL_COMMENT
    :   "//" (~('\n' | '\r'))*
        (   '\n'
        |   '\r' ( options { greedy = true; } : '\n' )?
        )?
        { newline(); }
    ;

ML_COMMENT
    :   "/*"
        (   options { generateAmbigWarnings = false; }
        :   { LA(2) != '/' }? '*'
        |   "\r\n" { newline(); }
        |   '\r' { newline(); }
        |   '\n' { newline(); }
        |   ~('*' | '\n' | '\r')
        )*
        "*/"
    ;
