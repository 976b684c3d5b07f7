package Pk { function go() { switch$ (%a) { case "a" or "b": break; default: go(); } } };
datablock Db(Name : Base) { field = 70000; };
%o = new ScriptObject(Obj) { a[1, 2] = 1; new ScriptObject() { b = 2; }; };
%o.call(true, 1e3, 0x1F, "\c0\x41\n");
