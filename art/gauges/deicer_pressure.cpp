#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>
static void put16(FILE*f,uint16_t v){fwrite(&v,2,1,f);} static void put32(FILE*f,uint32_t v){fwrite(&v,4,1,f);}
static void bmp(const std::string& p,int w,int h){FILE*f=fopen(p.c_str(),"wb");int stride=(w+3)&~3;
put16(f,0x4d42);put32(f,14+40+1024+stride*h);put32(f,0);put32(f,14+40+1024);
put32(f,40);put32(f,w);put32(f,h);put16(f,1);put16(f,8);put32(f,0);put32(f,stride*h);put32(f,2835);put32(f,2835);put32(f,256);put32(f,0);
for(int i=0;i<256;i++){uint8_t c[4]={(uint8_t)i,(uint8_t)i,(uint8_t)i,0};fwrite(c,4,1,f);}
std::vector<uint8_t> row(stride);for(int y=0;y<h;y++){for(int x=0;x<w;x++)row[x]=(x+y)&255;fwrite(row.data(),stride,1,f);}fclose(f);}
int main(int,char**argv){std::string d=argv[1];bmp(d+"/1000.bmp",208,254);bmp(d+"/2000.bmp",208,208);bmp(d+"/3000.bmp",120,21);}
