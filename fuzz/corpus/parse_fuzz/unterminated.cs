$pref::a::b = "unterminated
