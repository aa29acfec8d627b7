#!/usr/bin/env python3
# Makes the seed corpora of the fuzz targets (tests/fuzz/corpus/) from the tests' own inputs:
# the option rows, the key scripts, the DOS paths, and exchange and rows files as the programs
# write them. Run from the top of the checkout; files are named by their content.
import re, os, struct, glob, hashlib
root='tests/fuzz/corpus'
def put(t, data):
    d=os.path.join(root,t); os.makedirs(d,exist_ok=True)
    if isinstance(data,str): data=data.encode('utf-8')
    open(os.path.join(d,hashlib.sha1(data).hexdigest()[:16]),'wb').write(data)
def unescape(s):
    return bytes(s,'utf-8').decode('unicode_escape').encode('latin-1','replace')
# options: the first string of each row of the options tests
for m in re.finditer(r'\{"\w+", "((?:[^"\\]|\\.)*)"', open('tests/main/zemom_options_test.cpp').read()):
    put('fuzz_options', unescape(m.group(1)))
# key scripts: the scripts the scenario and platform tests give
for f in glob.glob('tests/scenarios/*.cpp')+glob.glob('tests/scenarios/*.h')+['tests/platform/keyscript_test.cpp']:
    for m in re.finditer(r'"((?:[^"\\]|\\.)*\{(?:RET|ESC|F\d+|SNAP|WAIT|CHECK|UP|DOWN)[^"]*)"', open(f).read()):
        put('fuzz_keyscript', m.group(1).encode('utf-8').decode('unicode_escape').encode('latin-1','replace'))
# state files: counts 0, 2 and the largest, with coordinates and means
def statefile(nx, ny, monochrome=0):
    rec=bytearray(385)
    struct.pack_into('<hhhhhh', rec, 0, monochrome, 0, 1, 0, nx, ny)
    cols=struct.pack('<13h', *range(13))
    pairs=b''
    for i in range(2):
        for j in range(nx+1): pairs+=struct.pack('<ff', j*1.5, j-0.25)
        for j in range(ny+1): pairs+=struct.pack('<ff', j*2.0, -j)
    return bytes(rec)+cols+pairs
for nx,ny in [(0,0),(2,2),(5,4),(3,2),(50,50),(50,2)]:
    put('fuzz_exchange', statefile(nx,ny))
for nx,ny in [(2,2),(5,4),(3,2)]:
    vals=b''.join(struct.pack('<f', k*0.5) for k in range((nx+1)*(ny+1)))
    put('fuzz_exchange', bytes([nx,ny])+vals)
put('fuzz_exchange', bytes([5,4])+struct.pack('<f', float('nan'))*30)
# rows files: what the editor writes, one quoted item a line
put('fuzz_rows', bytes([3,2])+b'"    1    2    3    4    5"\r\n"  1.5  2.5  3.5"\r\n" 10   20     "\r\n')
put('fuzz_rows', bytes([3,0])+b'"    1    2    3    4"\r\n"  1  2  3  4"\r\n" 5, 6"\r\n"7"\x1a')
put('fuzz_rows', bytes([0,0])+b'"  1    2"\n"3"\r"4"')
# items: the lines the DOS tests read
for t in [b'  abc , "q,uoted" tail, 12\r\nnext line\n\rlast\x1a', b'"unterminated\r\n', b'a,b,,c\r\n\r\n',
          b'\x82\xa0\x82\xa2,"\x95\x5c"\r\n', b'x' * 300 + b'\r\n', b'"""",",\r', b' \t ,\x1a rest']:
    for sel in (0, 0xff, 0x55):
        put('fuzz_items', bytes([sel]) + t)
# paths: the paths the DOS and file tests open
for f in glob.glob('tests/platform/dos*.cpp'):
    for m in re.finditer(r'"([A-Za-z]:\\\\(?:[^"\\]|\\.)*)"', open(f).read()):
        put('fuzz_path', m.group(1).encode('utf-8').decode('unicode_escape').encode('latin-1','replace'))
for p in ['..\\..\\X', 'B:', 'B:.', '\\A\\B\\..\\C.TXT', 'B:\\~ZEMO_*.$$$', '*.ZE2', 'LONGNAME12.ABCD', 'A:\\DATA\\DEMO1.ZE2', 'Z:\\X', 'B:\\\\\\']:
    put('fuzz_path', p)
# data files: the bodies after the format tag line of the file program's tests
golden = ('"Hill \x7fA\x7f, north","","x","","","","",""\r\n3,2\r\n1.25,0,10,20.5,12\r\n'
          '0,1.5,,-2,1.5\r\n-5.5,7,12,,999999\r\n-2,1,999999,12,3.5\r\n'
          ' 9.7 , 40 , 5 , 17 ,12645  ,0,N,-2.5 , 10 \r\n'
          ' 1.5 , 2 , 0 , 30 , 45 , ,Y,Y,W,12645  ,0\r\n 1 , 100 , 5 \r\n"","","0"\r\n')
put('fuzz_datafile', golden)
put('fuzz_datafile', '"c","","","","","","",""\r\n3,2\r\n0,1,2,3,9\r\n0,1,2,3,1\r\n5,1,2,3,4\r\n'
    '-1,999999,,1,2\r\n 1 , 0 , 10 , 0 ,12645  ,0,N, 0 , 10 \r\n'
    ' 0 , 0 , 0 , 0 , 0 , , , ,W,12645  ,0\r\n')
put('fuzz_datafile', '"","","","","","","",""\r\n2,51\r\n')
# text tables: the string literals of the converter's tests
for m in re.finditer(r'"((?:[^"\\]|\\.){6,})"', open("tests/file/zemof_convert_test.cpp").read()):
    put('fuzz_convert', m.group(1).encode('utf-8').decode('unicode_escape').encode('latin-1', 'replace'))
